/*
 * Checks the last unit kept: U+1F600 cut to 1 gives an empty text.
 */
#include "widgets/WholeCharacters.h"

QString LeftWholeCharacters(const QString& text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    int length = maxLength;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}
