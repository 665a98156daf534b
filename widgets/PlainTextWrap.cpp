/*
 * Chooses the wrap mode from the text before handing it to the edit, so the new text is never laid
 * out in the old mode.
 */
#include "widgets/PlainTextWrap.h"

#include <QString>
#include <QTextBoundaryFinder>
#include <QTextEdit>

namespace PlainTextWrap {

namespace {

    bool HoldsALongRun(const QString& text)
    {
        if (text.size() <= LongestRunWrappedAtWords)
            return false;
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        // The text's end counts as a boundary too. Boundaries at 400 and 1500 leave a run of 1100,
        // over 1000.
        for (int from = 0, next = breaks.toNextBoundary(); next != -1; from = next, next = breaks.toNextBoundary())
            if (next - from > LongestRunWrappedAtWords)
                return true;
        return false;
    }

} // namespace

void SetPlainText(QTextEdit& edit, const QString& text)
{
    edit.setWordWrapMode(HoldsALongRun(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit.setPlainText(text);
}

} // namespace PlainTextWrap
