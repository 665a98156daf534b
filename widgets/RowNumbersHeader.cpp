/*
 * Computes the header's size hint from a few visible sections at each end and keeps it until the
 * section counts, the style or the font change.
 */
#include "widgets/RowNumbersHeader.h"

#include <QEvent>

namespace {

// Sections measured at each end.
constexpr int EndSections = 10;

bool ChangesMeasure(const QEvent* event)
{
    return event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange;
}

} // namespace

RowNumbersHeader::RowNumbersHeader(QWidget* parent)
    : QHeaderView(Qt::Vertical, parent)
{
    // A plain QHeaderView has both off; QTableView turns them on only for the headers it makes
    // itself.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize RowNumbersHeader::sizeHint() const
{
    const int sections = count();
    if (measured_ && measured_->sections == sections && measured_->hiddenSections == hiddenSectionCount())
        return measured_->size;
    // Qt measures each section of a short header itself.
    if (sections <= 2 * EndSections)
        return QHeaderView::sizeHint();
    QSize size(0, 0);
    int section = 0;
    for (int measuredAtStart = 0; section < sections && measuredAtStart < EndSections; ++section) {
        if (isSectionHidden(section))
            continue;
        ++measuredAtStart;
        size = size.expandedTo(sectionSizeFromContents(section));
    }
    // Stops at the section where the first loop ended, so none is measured twice. With 1000
    // sections and none hidden, the loops measure 0 to 9 and 999 down to 990.
    for (int last = sections - 1, measuredAtEnd = 0; last >= section && measuredAtEnd < EndSections; --last) {
        if (isSectionHidden(last))
            continue;
        ++measuredAtEnd;
        size = size.expandedTo(sectionSizeFromContents(last));
    }
    measured_ = Measured { sections, hiddenSectionCount(), size };
    return size;
}

bool RowNumbersHeader::event(QEvent* event)
{
    // Dropped before the base class handles the event, so that a size asked for meanwhile is
    // measured afresh.
    if (ChangesMeasure(event))
        measured_.reset();
    return QHeaderView::event(event);
}

bool RowNumbersHeader::viewportEvent(QEvent* event)
{
    if (ChangesMeasure(event))
        measured_.reset();
    return QHeaderView::viewportEvent(event);
}
