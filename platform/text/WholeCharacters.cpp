#include "platform/text/WholeCharacters.h"

#include <QTextBoundaryFinder>

namespace Platform {

namespace {

    // The start of the text up to the last boundary between characters for which fits(start, end) of every
    // character [start, end) before it held.
    template <typename Fits> QString LeftWhile(const QString& text, Fits fits)
    {
        QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
        int kept = 0;
        for (int end = boundaries.toNextBoundary(); end > kept && fits(kept, end); end = boundaries.toNextBoundary())
            kept = end;
        return text.left(kept);
    }

} // namespace

QString LeftWholeCharacters(const QString& text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    return LeftWhile(text, [maxLength](int, int end) { return end <= maxLength; });
}

QString LeftWholeCharactersInUtf8(const QString& text, int maxBytes)
{
    int bytes = 0;
    return LeftWhile(text, [&text, &bytes, maxBytes](int start, int end) {
        bytes += text.midRef(start, end - start).toUtf8().size();
        return bytes <= maxBytes;
    });
}

} // namespace Platform
