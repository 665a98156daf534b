/*
 * Cuts a text, stepping back one unit when the last one kept is a high surrogate.
 */
#include "plugins/export/TextCut.h"

namespace WorkbookExport {

QString CutToLength(const QString& text, int length)
{
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace WorkbookExport
