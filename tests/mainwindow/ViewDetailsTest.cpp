/*
 * Checks how the details tab shows an acquisition summary. Each test fills a summary and emits the
 * controller's model signal through Load, then reads the four labels and the feature table back
 * from the form. The widgets are read right after the emission, with no event loop run in between,
 * so the tests rely on the signal being delivered directly.
 */
#include "tests/mainwindow/MarkupPicture.h"
#include "tests/mainwindow/ViewWindow.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QTableWidget>

namespace {

Model::AcquiredFeature Feature(const QString& name, int status)
{
    Model::AcquiredFeature feature;
    feature.name = name;
    feature.statusCode = status;
    // The same text for each status, so the icon test can show that it stays out of the status
    // cell.
    feature.statusText = QStringLiteral("status text");
    return feature;
}

Model::AcquisitionResult Summary(const QVector<Model::AcquiredFeature>& features)
{
    Model::AcquisitionResult summary;
    summary.features = features;
    // Four different texts, so that two labels filled the wrong way round would be noticed.
    summary.duration = QStringLiteral("00:12:34");
    summary.action = QStringLiteral("Reconnect");
    summary.result = QStringLiteral("Partly acquired");
    summary.advice = QStringLiteral("Try again");
    return summary;
}

QImage Picture(const QIcon& icon)
{
    // QIcon has no equality operator, so icons are compared by the pixels they draw at one fixed
    // size.
    return icon.pixmap(16, 16).toImage();
}

class ViewDetailsTest : public ::testing::Test {
protected:
    ViewWindow window;

    Ui::VelmoraKRClass& Form() { return window.Form(); }
    QTableWidget* Features() { return Form().tableAcquiredDetailsFeaturesTable; }
    void Load(const Model::AcquisitionResult& summary) { emit window.Controller().model.signalAcquisitionResultLoaded(summary); }

    QStringList Labels()
    {
        return { Form().labelAcquiredDetailsDurationData->text(), Form().labelAcquiredDetailsActionData->text(),
            Form().labelAcquiredDetailsResultData->text(), Form().labelAcquiredDetailsAdviceData->text() };
    }
};

TEST_F(ViewDetailsTest, EachStatusShowsItsIconAndAnyOtherNone)
{
    // Status 1 gives the check icon, 0 the delete icon, and 7 stands for any other value, which
    // leaves the cell without an item.
    Load(Summary({ Feature("Contacts", 1), Feature("Calls", 0), Feature("Notes", 7) }));
    EXPECT_EQ(Labels(), QStringList({ "00:12:34", "Reconnect", "Partly acquired", "Try again" }));
    ASSERT_EQ(Features()->rowCount(), 3);
    EXPECT_EQ(Features()->columnCount(), 3);
    EXPECT_EQ(Features()->item(0, 0)->text(), QStringLiteral("Contacts"));
    EXPECT_EQ(Features()->item(2, 0)->text(), QStringLiteral("Notes"));
    EXPECT_EQ(Picture(Features()->item(0, 1)->icon()), Picture(QIcon(":/VelmoraKR/Resources/Images/Check.png")));
    EXPECT_EQ(Picture(Features()->item(1, 1)->icon()), Picture(QIcon(":/VelmoraKR/Resources/Images/Delete.png")));
    // Guards the two comparisons above: if neither picture could be loaded, all the images would
    // be empty and equal.
    EXPECT_NE(Picture(Features()->item(0, 1)->icon()), Picture(Features()->item(1, 1)->icon()));
    EXPECT_TRUE(Features()->item(0, 1)->text().isEmpty());
    EXPECT_EQ(Features()->item(2, 1), nullptr);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Features()->item(row, 2), nullptr) << row;
}

TEST_F(ViewDetailsTest, ASummaryWithoutFeaturesOrAnEmptyRecordEmptiesTheTable)
{
    // Fills a row first, so that a row left over from the previous summary would be seen.
    Load(Summary({ Feature("Contacts", 1) }));
    Load(Summary({}));
    EXPECT_EQ(Features()->rowCount(), 0);
    EXPECT_EQ(Features()->columnCount(), 3);
    EXPECT_EQ(Labels(), QStringList({ "00:12:34", "Reconnect", "Partly acquired", "Try again" }));

    Load(Summary({ Feature("Contacts", 1) }));
    // A default record has empty texts as well as no features, so the labels must be cleared and
    // not keep the last summary's words.
    Load(Model::AcquisitionResult());
    EXPECT_EQ(Features()->rowCount(), 0);
    EXPECT_EQ(Labels(), QStringList({ "", "", "", "" }));
}

TEST_F(ViewDetailsTest, MarkupInTheTextsIsShownAsItsCharactersAndLoadsNoFile)
{
    TempFolder folder;
    const QString text = MarkupNamingABigPicture(folder);
    // With an empty text the checks below would pass without testing anything.
    ASSERT_FALSE(text.isEmpty());
    QLabel* advice = Form().labelAcquiredDetailsAdviceData;
    const int heightBefore = advice->sizeHint().height();
    Model::AcquisitionResult summary;
    summary.duration = summary.action = summary.result = summary.advice = text;
    Load(summary);
    EXPECT_EQ(Labels(), QStringList({ text, text, text, text }));
    // text() returns the raw string even from a label that renders it as markup, so the height is
    // what tells the two apart: a loaded picture would push it past the 40 pixels allowed for the
    // longer text.
    EXPECT_LE(advice->sizeHint().height(), heightBefore + 40);
}

} // namespace
