/*
 * Checks how a case keeps the summary of an acquisition and the features acquired with it. A test
 * builds a summary with the fixture, stores it, and hands the identifier it gets back to the
 * feature rows. Reading goes the same way: first the summary, then the features by the summary's
 * identifier. The last test changes the schema version of the open case, which decides whether
 * these reads return stored rows.
 */
#include "model/records/AcquisitionResult.h"
#include "tests/model/TreeFixture.h"

#include <stdexcept>

namespace {

class AcquisitionResultTest : public TreeFixture {
protected:
    // Adds an item to the open case on each call, so the summary has a real item to refer to. The
    // summary's own identifier is not set here; it comes from AddAcquisitionResult.
    Model::AcquisitionResult Summary(const char* duration)
    {
        Model::AcquisitionResult summary;
        summary.rootItemId = database_->AddKRItem(QStringLiteral("Phone"), 0, 2, 0, QVariant(QVariant::Int));
        summary.duration = QLatin1String(duration);
        summary.action = QStringLiteral("Acquisition");
        summary.result = QStringLiteral("Completed");
        summary.advice = QStringLiteral("None");
        return summary;
    }

    void SetVersion(const char* version)
    {
        Execute(*database_, QStringLiteral("EXECUTE PROCEDURE SET_VERSION(?, 9)"), { QLatin1String(version) });
    }
};

TEST_F(AcquisitionResultTest, CaseWithoutSummaryReadsEmpty)
{
    const Model::AcquisitionResult read = database_->GetAcquisitionResult();
    EXPECT_TRUE(read.duration.isEmpty());
    EXPECT_TRUE(read.result.isEmpty());
    EXPECT_TRUE(read.features.isEmpty());
    // -1 stands for "none" in both identifiers, while a stored summary gets one above 0.
    EXPECT_EQ(read.rootItemId, -1);
    EXPECT_EQ(read.acquisitionResultId, -1);
    EXPECT_TRUE(database_->GetAcquiredFeatures(1).isEmpty());
}

TEST_F(AcquisitionResultTest, StoredSummaryFindsItsFeaturesByItsOwnIdentifier)
{
    const Model::AcquisitionResult summary = Summary("00:01:05");
    const int id = database_->AddAcquisitionResult(summary);
    ASSERT_GT(id, 0);
    const char* const names[] = { "Contacts", "Messages", "Calls" };
    // The index is both status code and part of the text, so the last row is "Calls", 2, "status
    // 2" and a swapped column or row shows.
    for (int index = 0; index < 3; ++index)
        EXPECT_GT(
            database_->AddAcquiredFeature({ QLatin1String(names[index]), index, QStringLiteral("status %1").arg(index), id }), 0);

    const Model::AcquisitionResult read = database_->GetAcquisitionResult();
    EXPECT_EQ(read.rootItemId, summary.rootItemId);
    EXPECT_EQ(read.duration, QStringLiteral("00:01:05"));
    EXPECT_EQ(read.action, summary.action);
    EXPECT_EQ(read.result, summary.result);
    EXPECT_EQ(read.advice, summary.advice);
    EXPECT_EQ(read.acquisitionResultId, id);
    // Reading the summary leaves its feature list empty; the features take a second call.
    EXPECT_TRUE(read.features.isEmpty());

    const QVector<Model::AcquiredFeature> features = database_->GetAcquiredFeatures(read.acquisitionResultId);
    // Fatal on a wrong count, because the loop below indexes three elements.
    ASSERT_EQ(features.size(), 3);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(features[index].name, QLatin1String(names[index]));
        EXPECT_EQ(features[index].statusCode, index);
        EXPECT_EQ(features[index].statusText, QStringLiteral("status %1").arg(index));
        EXPECT_EQ(features[index].acquisitionResultId, id);
    }
    EXPECT_TRUE(database_->GetAcquiredFeatures(id + 1).isEmpty());
}

TEST_F(AcquisitionResultTest, FirstOfTwoSummariesIsRead)
{
    const int first = database_->AddAcquisitionResult(Summary("00:00:01"));
    database_->AddAcquisitionResult(Summary("00:00:02"));
    // The second summary neither replaces the first nor hides it.
    const Model::AcquisitionResult read = database_->GetAcquisitionResult();
    EXPECT_EQ(read.duration, QStringLiteral("00:00:01"));
    EXPECT_EQ(read.acquisitionResultId, first);
}

TEST_F(AcquisitionResultTest, MissingDurationOrFeatureNameIsRefused)
{
    Model::AcquisitionResult summary = Summary("");
    // A default-constructed QString is null, which is how this test expresses a missing value.
    summary.duration = QString();
    EXPECT_THROW(database_->AddAcquisitionResult(summary), std::runtime_error);
    const int id = database_->AddAcquisitionResult(Summary("00:00:03"));
    EXPECT_THROW(database_->AddAcquiredFeature({ QString(), 1, QStringLiteral("ok"), id }), std::runtime_error);
    EXPECT_TRUE(LogHas("Model::DatabaseModel::AddAcquiredFeature ERROR = "));
}

TEST_F(AcquisitionResultTest, ReadsOfACaseOfAnOlderSchemaAreEmpty)
{
    // Both rows are stored once, before the versions change, so below only the version decides
    // what is read.
    const int id = database_->AddAcquisitionResult(Summary("00:00:04"));
    database_->AddAcquiredFeature({ QStringLiteral("Contacts"), 1, QStringLiteral("ok"), id });
    struct Case {
        const char* version;
        bool read;
    };
    // Numbers decide, so a later version with a two-digit part is no older one.
    for (const Case& c :
        { Case { "1.0.1.6", false }, Case { "1.0.0.9", false }, Case { "1.0.1.10", true }, Case { "1.0.1.7", true } }) {
        SCOPED_TRACE(c.version);
        SetVersion(c.version);
        EXPECT_EQ(database_->GetAcquisitionResult().acquisitionResultId, c.read ? id : -1);
        EXPECT_EQ(database_->GetAcquiredFeatures(id).size(), c.read ? 1 : 0);
    }
}

} // namespace
