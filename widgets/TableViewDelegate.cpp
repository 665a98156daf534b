#include "widgets/TableViewDelegate.h"

#include "widgets/CellItems.h"

#include <QPainter>
#include <QTextLayout>
#include <QWidget>
#include <QtMath>

#include <algorithm>

namespace {

// Texts whose unwrapped size is kept: more than a few pages of a wide table's cells.
constexpr int MeasuredTextsKept = 4096;

// A text layout breaks lines only at Unicode line separators, as QPainter's own text drawing does.
QString WithLineSeparators(QString text)
{
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

} // namespace

TableViewDelegate::TableViewDelegate()
    : layout_(std::make_shared<QTextLayout>())
{
    // Words stay whole where a line has a space to break at ("station", not "st" / "ation").
    textOption_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A cell's text is drawn right after it is laid out: kept, its shaped glyphs serve the drawing, which would
    // otherwise shape the text again.
    layout_->setCacheEnabled(true);
}

TableViewDelegate::~TableViewDelegate() = default;

void TableViewDelegate::LayoutLines(qreal width) const
{
    layout_->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout_->endLayout();
}

TableViewDelegate::DrawnText TableViewDelegate::TextToDraw(
    const QString& text, const QStyleOptionViewItem& option, const QString& cutMark) const
{
    const QRect& cell = option.rect;
    layout_->setFont(option.font);
    layout_->setTextOption(textOption_);
    layout_->setText(WithLineSeparators(text));
    layout_->beginLayout();
    qreal y = 0;
    qreal widthOfFittingLines = 0;
    bool fits = true;
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLineWidth(cell.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
        if (y > cell.height()) {
            fits = false;
            break;
        }
        widthOfFittingLines += line.naturalTextWidth();
    }
    layout_->endLayout();
    if (fits)
        return { true, text };
    QString oneRun = text;
    oneRun.remove(QLatin1Char('\r'));
    oneRun.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int room = static_cast<int>(widthOfFittingLines);
    // A text cut short keeps its mark in view: the text before the mark is elided into the room the mark leaves.
    const int markWidth = cutMark.isEmpty() ? 0 : option.fontMetrics.horizontalAdvance(cutMark);
    if (markWidth > 0 && markWidth < room && oneRun.endsWith(cutMark)) {
        oneRun.chop(cutMark.size());
        return { false, option.fontMetrics.elidedText(oneRun, option.textElideMode, room - markWidth) + cutMark };
    }
    return { false, option.fontMetrics.elidedText(oneRun, option.textElideMode, room) };
}

void TableViewDelegate::DrawText(
    const QString& text, const QString& cutMark, const QStyleOptionViewItem& option, QPainter* painter) const
{
    const DrawnText drawn = TextToDraw(text, option, cutMark);
    if (drawn.fits)
        layout_->draw(painter, option.rect.topLeft());
    else
        painter->drawText(option.rect, drawn.text, textOption_);
}

void TableViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    DrawText(index.data(Qt::DisplayRole).toString(), index.data(CellItems::CutMarkRole).toString(), option, painter);
    painter->restore();
}

QSize TableViewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    layout_->setTextOption(textOption_);
    layout_->setText(WithLineSeparators(text));
    layout_->setFont(option.font);
    if (option.rect.width() > 0) {
        LayoutLines(option.rect.width() - 1);
        const QRectF bounds = layout_->boundingRect();
        return QSize(qCeil(bounds.width()), qCeil(bounds.height()) + 2);
    }
    return option.fontMetrics.boundingRect(text).size() + QSize(5, 2);
}

QSize TableViewDelegate::UnwrappedSize(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    // A table's first show measures each cell in view twice, for its column's width and for its row's height:
    // shaping a text costs far more than finding its size again.
    if (option.font != measuredFont_) {
        unwrappedSizes_.clear();
        measuredFont_ = option.font;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto measured = unwrappedSizes_.constFind(text);
    if (measured != unwrappedSizes_.cend())
        return *measured;
    layout_->setTextOption(textOption_);
    layout_->setText(WithLineSeparators(text));
    layout_->setFont(option.font);
    LayoutLines(QWIDGETSIZE_MAX);
    qreal widest = 0;
    for (int line = 0; line < layout_->lineCount(); ++line)
        widest = std::max(widest, layout_->lineAt(line).naturalTextWidth());
    const QSize size(qCeil(widest), qCeil(layout_->boundingRect().height()) + 2);
    if (unwrappedSizes_.size() >= MeasuredTextsKept)
        unwrappedSizes_.clear();
    unwrappedSizes_.insert(text, size);
    return size;
}
