/*
 * Pins two helpers of case validation. Reports feeds a fresh progress counter one row at a time
 * and keeps the rows at which Advance gives a percentage instead of a negative number, so the
 * tests can compare whole sequences for a stage. The record text test appends values to one string
 * and checks the exact joined result.
 */
#include "model/validate/ValidationProgress.h"
#include "model/validate/RecordText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Model::ValidationProgress;

// (row, percentage) for every row that reports.
std::vector<std::pair<int, int>> Reports(ValidationProgress::Stage stage, int total)
{
    ValidationProgress progress;
    progress.SetStage(stage);
    progress.SetTotal(total);
    std::vector<std::pair<int, int>> reports;
    for (int row = 1; row <= total; ++row) {
        const int percent = progress.Advance();
        if (percent >= 0)
            reports.emplace_back(row, percent);
    }
    return reports;
}

TEST(ValidationProgressTest, LargeStageReportsAboutOncePerPercentOfItsRange)
{
    const auto reports = Reports(ValidationProgress::VerifyingBinaries, 1000);
    ASSERT_EQ(reports.size(), 40u);
    for (size_t index = 0; index < reports.size(); ++index) {
        // The stage covers 20 to 60 percent, so 1000 rows give 40 reports, one per 25 rows: row 25
        // reports 21, row 1000 reports 60.
        EXPECT_EQ(reports[index].first, static_cast<int>(index + 1) * 25);
        EXPECT_EQ(reports[index].second, 20 + static_cast<int>(index) + 1);
    }
}

TEST(ValidationProgressTest, SmallStagesReportEveryRowAndComputingReportsNothing)
{
    const auto grids = Reports(ValidationProgress::ProcessingGrids, 4);
    EXPECT_EQ(grids, (std::vector<std::pair<int, int>> { { 1, 70 }, { 2, 80 }, { 3, 90 }, { 4, 100 } }));
    const auto global = Reports(ValidationProgress::VerifyingGlobalHash, 3);
    // Fractions are cut, not rounded: 20 * 2 / 3 is 13.3 and gives 13, and the last row lands
    // exactly on 20.
    EXPECT_EQ(global, (std::vector<std::pair<int, int>> { { 1, 6 }, { 2, 13 }, { 3, 20 } }));
    EXPECT_TRUE(Reports(ValidationProgress::ComputingGlobalHash, 500).empty());
}

TEST(RecordTextTest, NumbersInDecimalTextsAsStoredNullsAsZeroOrEmpty)
{
    using Model::RecordText::Field;
    QString record;
    Model::RecordText::Append(record, QVariant(12), Field::Number);
    Model::RecordText::Append(record, QVariant(QStringLiteral("Name ä")), Field::Text);
    Model::RecordText::Append(record, QVariant(-1), Field::Number);
    Model::RecordText::Append(record, QVariant(QVariant::Int), Field::Number);
    Model::RecordText::Append(record, QVariant(QVariant::String), Field::Text);
    Model::RecordText::Append(record, QVariant(7), Field::Number);
    // No separator stands between fields: 12, the name, -1, 0 for the null number, nothing for the
    // null text, then 7.
    EXPECT_EQ(record, QStringLiteral("12Name ä-107"));
}

} // namespace
