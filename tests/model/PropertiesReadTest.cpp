/*
 * Stores properties of an item in unusual forms and checks how the model reads them back. SetUp
 * adds one item, and the tests attach name and value cells to it, either through the model's own
 * SetPropertiesItems or as raw cells joined by AddRawProperty. GetProperties is expected to give
 * back whatever was attached, while GetPropertiesNamesAndCellValueID skips empty names and throws
 * on a name that is no text. Two more tests cover the quoting of table names and the column
 * lengths of CASEINFO.
 */
#include "model/crypt/DatabaseCryptor.h"
#include "pluginmanager/contract/NodeCallbacks.h"
#include "tests/model/TreeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using Model::DatabaseCryptor;
using Model::DatabaseModel;

namespace {

class PropertiesReadTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        itemId_ = database_->AddKRItem(QStringLiteral("Root"), 0, 2, 0, QVariant(QVariant::Int));
    }
    // A property whose cells hold what the caller stored.
    void AddRawProperty(int nameCell, int valueCell)
    {
        // Calls the procedure directly, so a test can pair cells of any type, length or content.
        NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_PROPERTY (?, ?, ?)"), { itemId_, nameCell, valueCell });
    }
    int TextCell(const std::u16string& text)
    {
        // The size is in bytes and counts the terminator: "Name" has 4 characters, so (4 + 1) * 2
        // = 10 bytes are stored.
        return database_->AddPropertyCellData(
            1, DatabaseCryptor::Crypt_Final, text.c_str(), static_cast<int>((text.size() + 1) * 2));
    }

    int itemId_ = 0;
};

using Hashes = QList<QHash<QString, QString>>;

QHash<QString, QString> Entry(const QString& name, const QString& value)
{
    QHash<QString, QString> entry;
    entry.insert(name, value);
    return entry;
}

TEST_F(PropertiesReadTest, ItemWithoutPropertiesReadsEmpty)
{
    EXPECT_TRUE(database_->GetPropertiesNamesAndCellValueID(itemId_).empty());
    EXPECT_TRUE(database_->GetProperties(itemId_).isEmpty());
}

TEST_F(PropertiesReadTest, UnusualCellsAreReadAsTheirRulesSay)
{
    const std::vector<PluginManager::PropertyData> same = { { u"Same", u"first" }, { u"Same", u"second" } };
    database_->SetPropertiesItems(itemId_, same.data(), 2);
    // A null pointer with length 0 makes a cell without data, which GetProperties reads as the
    // name "".
    const int emptyName = database_->AddPropertyCellData(1, DatabaseCryptor::Crypt_Final, nullptr, 0);
    const int emptyNameValue = TextCell(u"orphan");
    AddRawProperty(emptyName, emptyNameValue);
    const int number = 5;
    // A number stored as a value doesn't stop GetProperties; the property is listed with an empty
    // text.
    AddRawProperty(TextCell(u"Number"), database_->AddPropertyCellData(6, DatabaseCryptor::Crypt_Final, &number, sizeof number));

    EXPECT_EQ(database_->GetProperties(itemId_),
        (Hashes { Entry("Same", "first"), Entry("Same", "second"), Entry("", "orphan"), Entry("Number", "") }));
    const auto names = database_->GetPropertiesNamesAndCellValueID(itemId_);
    // Four properties are stored and three names come back: both "Same" entries stay, since
    // duplicates are not merged, and only the empty name is left out.
    ASSERT_EQ(names.size(), 3u);
    for (const auto& name : names)
        EXPECT_FALSE(name.first.isEmpty());
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [&](const auto& pair) { return pair.second == emptyNameValue; }), 0);
}

TEST_F(PropertiesReadTest, NameCellThatIsNoTextStopsTheNameRead)
{
    const int number = 1;
    AddRawProperty(database_->AddPropertyCellData(6, DatabaseCryptor::Crypt_Final, &number, sizeof number), TextCell(u"v"));
    try {
        database_->GetPropertiesNamesAndCellValueID(itemId_);
        FAIL() << "a name that is no text was read";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
            "GetPropertiesNamesAndCellValueID: type must be CT_UNICODE_STRING another data type here is not implemented");
    }
    const PluginManager::PropertyData property { u"New", u"value" };
    // Adding a property to such an item fails with the same exception type, and the count of 1
    // below shows that nothing was stored.
    EXPECT_THROW(database_->AddPropertiesItems(itemId_, &property, 1), std::runtime_error);
    EXPECT_EQ(database_->GetProperties(itemId_).size(), 1);
}

TEST_F(PropertiesReadTest, TextWithoutTerminatorEndsAtTheEndOfTheValue)
{
    const std::u16string text = u"abc";
    // Here the value is stored as 3 * 2 = 6 bytes, so the reader has to stop at the stored length.
    AddRawProperty(TextCell(u"Name"),
        database_->AddPropertyCellData(1, DatabaseCryptor::Crypt_Final, text.data(), static_cast<int>(text.size() * 2)));
    EXPECT_EQ(database_->GetProperties(itemId_), (Hashes { Entry("Name", "abc") }));
}

TEST_F(PropertiesReadTest, QuotingATableName)
{
    // A quote is added only on the side that lacks one, so text already quoted stays as it is, and
    // an empty name becomes a pair of quotes.
    const std::vector<std::pair<QString, QString>> cases = { { "CASEINFO", "'CASEINFO'" }, { "'CASEINFO'", "'CASEINFO'" },
        { "'CASEINFO", "'CASEINFO'" }, { "CASEINFO'", "'CASEINFO'" }, { "", "''" } };
    for (const auto& test : cases) {
        QString text = test.first;
        DatabaseModel::QuoteString(text);
        EXPECT_EQ(text, test.second) << test.first.toStdString();
    }
}

TEST_F(PropertiesReadTest, ColumnLengthsOfTheCaseInformation)
{
    const QHash<QString, int> lengths = database_->GetColumnsLength(QStringLiteral("CASEINFO"));
    EXPECT_EQ(lengths.size(), 15);
    EXPECT_EQ(lengths.value(QStringLiteral("CASE_NUMBER")), 100);
    for (auto it = lengths.begin(); it != lengths.end(); ++it) {
        EXPECT_EQ(it.key(), it.key().trimmed());
        EXPECT_EQ(it.value(), 100) << it.key().toStdString();
    }
    EXPECT_THROW(database_->GetColumnsLength(QString()), std::runtime_error);
}

} // namespace
