#include "widgets/RowNumbersHeader.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QStandardItemModel>

// As wide as Qt's own measure makes a header of the same numbers, for grids of few rows and of many.
TEST(RowNumbersHeaderTest, IsAsWideAsQtMeasuresTheNumbers)
{
    for (int rows : { 1, 9, 150, 2500, 100000 }) {
        SCOPED_TRACE(rows);
        QStandardItemModel model(rows, 1);
        RowNumbersHeader numbers(nullptr);
        numbers.setModel(&model);
        QHeaderView measuredByQt(Qt::Vertical);
        measuredByQt.setModel(&model);
        EXPECT_EQ(numbers.sizeHint(), measuredByQt.sizeHint());
    }
}

// Measured again when rows come, when the font changes and when a style sheet restyles the sections.
TEST(RowNumbersHeaderTest, MeasuresAgainWhenRowsTheFontOrTheStyleChange)
{
    QStandardItemModel model(9, 1);
    RowNumbersHeader numbers(nullptr);
    numbers.setModel(&model);
    const int nine = numbers.sizeHint().width();
    model.setRowCount(100000);
    const int many = numbers.sizeHint().width();
    EXPECT_GT(many, nine) << "rows came";
    QFont larger = numbers.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    numbers.setFont(larger);
    const int largerFont = numbers.sizeHint().width();
    EXPECT_GT(largerFont, many) << "the font grew";
    numbers.setStyleSheet(QStringLiteral("QHeaderView::section { padding: 0 40px; }"));
    EXPECT_GT(numbers.sizeHint().width(), largerFont) << "the sections were restyled";
}
