#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <memory>

class QTextLayout;

// Paints a case table's cells as text only, wrapped at spaces inside the cell, or anywhere in a line without one;
// a text that does not fit is drawn on one run with its line breaks as blanks and elided at the end. One text layout
// serves every call.
class TableViewDelegate : public QStyledItemDelegate {
public:
    TableViewDelegate();
    ~TableViewDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The text laid out on its own lines only, as paint draws it in a cell wide enough: the widest line's width
    // and the lines' height plus 2; an invalid size for an invalid index.
    QSize UnwrappedSize(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // What paint draws of a text in the option's rectangle and font: the text itself on its wrapped lines when
    // they all fit, otherwise the elided fallback, which keeps the cut mark that ends the text of a value cut short
    // (CellItems::CutMarkRole) whole where the room allows.
    struct DrawnText {
        bool fits;
        QString text;
    };
    DrawnText TextToDraw(const QString& text, const QStyleOptionViewItem& option, const QString& cutMark = QString()) const;

private:
    void DrawText(const QString& text, const QString& cutMark, const QStyleOptionViewItem& option, QPainter* painter) const;
    // Lays the layout's text out in lines of the width, stacked from the top.
    void LayoutLines(qreal width) const;

    std::shared_ptr<QTextLayout> layout_;
    QTextOption textOption_;
    // The unwrapped sizes of the texts measured last, in the font they were measured in.
    mutable QHash<QString, QSize> unwrappedSizes_;
    mutable QFont measuredFont_;
};
