/*
 * Loads sheets from disk and from resources and checks that a missing file, an empty file and a
 * full one stay distinguishable through the optional result.
 */
#include "widgets/StyleSheetFile.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Returns void so that ASSERT_TRUE can be used; the file closes on return, which flushes it before
// the sheet is loaded.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(StyleSheetFileTest, MissingFileGivesNoValueAndWritesNothingToTheLog)
{
    TestLog log("StyleSheetFileTest");
    const TempFolder folder;
    EXPECT_FALSE(LoadStyleSheetFile(folder.File("Missing.qss")).has_value());
    EXPECT_FALSE(LoadStyleSheetFile(QStringLiteral(":/VelmoraKR/Resources/Stylesheets/VKR/Missing.qss")).has_value());
    EXPECT_FALSE(LoadStyleSheetFile(folder.Path()).has_value()) << "a folder is no sheet";
    EXPECT_TRUE(log.Lines().empty());
}

TEST(StyleSheetFileTest, EmptyFileGivesAnEmptyText)
{
    const TempFolder folder;
    WriteFile(folder.File("Empty.qss"), {});
    const auto sheet = LoadStyleSheetFile(folder.File("Empty.qss"));
    // An empty sheet is a value without text, unlike the missing file's empty optional.
    ASSERT_TRUE(sheet.has_value());
    EXPECT_TRUE(sheet->isEmpty());
}

TEST(StyleSheetFileTest, SheetGivesItsWholeText)
{
    const TempFolder folder;
    // Mixed line breaks and a two-byte UTF-8 character reveal any newline conversion or wrong
    // decoding.
    const QString text = QStringLiteral("QDialog { background: rgb(26, 26, 26); }\r\n"
                                        "QLabel { color: white; font-family: \"Trebuchet MS\"; } /* \u00e9 */\n");
    WriteFile(folder.File("Dialog.qss"), text.toUtf8());
    EXPECT_EQ(LoadStyleSheetFile(folder.File("Dialog.qss")), std::optional<QString>(text));
}

} // namespace
