#pragma once

#include <QHeaderView>
#include <QSize>

#include <optional>

// The row numbers beside a case table, made as the table's own vertical header is. Qt sizes a header by measuring
// the hundred sections at each of its ends, each through the style sheet, and measures again at each change of
// style or font while a table is made, polished and shown: for a grid of many rows that was a tenth of its first
// show. The widest numbers are those of the most digits, at the end, and numbers of as many digits are as wide as
// each other in the tables' fonts, so ten sections at each end give the size.
class RowNumbersHeader : public QHeaderView {
public:
    explicit RowNumbersHeader(QWidget* parent);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Measured {
        int sections;
        int hiddenSections;
        QSize size;
    };
    // Measured again when the sections change, or the style or the font.
    mutable std::optional<Measured> measured_;
};
