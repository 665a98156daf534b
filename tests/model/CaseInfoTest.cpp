/*
 * Checks that the descriptive texts of a case survive being stored and read back, that storing
 * again replaces the single row, and that a refused store changes nothing. Each test writes a
 * whole record through the database model and compares all fields at once as a list.
 */
#include "model/records/CaseInfo.h"
#include "model/DatabaseModel.h"
#include "tests/model/TreeFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

std::vector<QString> Fields(const Model::CaseInfo& info)
{
    return { info.caseNumber, info.evidenceNumber, info.company, info.deviceInformation, info.examiner, info.address1,
        info.address2, info.city, info.state, info.zip, info.country, info.phone, info.fax, info.email, info.examinerNotes };
}

// Every field different, so that a field read into the wrong place shows.
Model::CaseInfo Filled(const QString& stem)
{
    Model::CaseInfo info;
    // The order matches that of Fields, so a mismatch's position tells the field: with the stem
    // "x", caseNumber is "x1", city "x8" and examinerNotes "x15".
    QString* fields[] = { &info.caseNumber, &info.evidenceNumber, &info.company, &info.deviceInformation, &info.examiner,
        &info.address1, &info.address2, &info.city, &info.state, &info.zip, &info.country, &info.phone, &info.fax, &info.email,
        &info.examinerNotes };
    int index = 0;
    for (QString* field : fields)
        *field = stem + QString::number(++index);
    return info;
}

class CaseInfoTest : public TreeFixture {
protected:
    int Rows() { return Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM CASEINFO")).toInt(); }
};

TEST_F(CaseInfoTest, NewCaseHasFifteenEmptyTextsAndStoringTwiceKeepsOneRow)
{
    EXPECT_EQ(Fields(database_->GetCaseInfo()), std::vector<QString>(15));
    database_->SetCaseInfo(Filled(QStringLiteral("first ")));
    EXPECT_EQ(Rows(), 1);
    // Semicolon and quotes would break a statement that had the text pasted into it.
    const Model::CaseInfo second = Filled(QStringLiteral("second; it's \"quoted\" "));
    database_->SetCaseInfo(second);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Fields(database_->GetCaseInfo()), Fields(second));
    // Read from the column itself, as a round trip alone would not show two columns swapped alike
    // in writing and reading.
    EXPECT_EQ(Scalar(*database_, QStringLiteral("SELECT EXAMINERINFO FROM CASEINFO")).toString(), second.examinerNotes);
}

TEST_F(CaseInfoTest, TextsFillTheirColumnsAndTooLongATextKeepsWhatWasStored)
{
    Model::CaseInfo full = Filled(QStringLiteral("x"));
    // 100 Cyrillic letters take 200 bytes in UTF-8, so a column measured in bytes would show here.
    full.examinerNotes = QString(100, QChar(0x0416));
    full.city = QString::fromUtf8("Zürich 😀");
    database_->SetCaseInfo(full);
    EXPECT_EQ(Fields(database_->GetCaseInfo()), Fields(full));

    Model::CaseInfo tooLong = Filled(QStringLiteral("y"));
    tooLong.email = QString(101, QLatin1Char('e'));
    EXPECT_THROW(database_->SetCaseInfo(tooLong), std::runtime_error);
    EXPECT_TRUE(LogHas("Model::DatabaseModel::SetCaseInfo ERROR = "));
    // The other fields of the refused record were valid and differ from the stored ones, so a
    // partial write would show.
    EXPECT_EQ(Fields(database_->GetCaseInfo()), Fields(full));
}

} // namespace
