#include "resources/EditionResources.h"
#include "tests/support/StyleSheetCheck.h"
#include "widgets/StyleSheetFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString SheetRoot = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/");

// Which edition folders hold a dialog's or widget's sheet (VKR, QFP's Quenfel, KRBOX, TK's Talvik). A path that
// names no file leaves the widget its form's look. Every issue that adds a sheet adds its row.
struct Presence {
    const char* file;
    bool vkr;
    bool qfp;
    bool krbox;
    bool tk;
};

const Presence SheetPresence[] = {
    // The message box reads the Quenfel file in every edition; the other three share one file it never reads.
    { "CustomMessageBox.qss", true, true, true, true },
    { "WaitDialogWidget.qss", false, false, false, false }, // the wait dialog sets its own background
    { "ValidateDialog.qss", true, false, true, false },
    { "CaseInfoDialogWidget.qss", true, true, true, true },
    { "CustomTableWidget.qss", true, false, false, false }, // every edition's case tables read the VKR folder's
    { "PinPukDialogWidget.qss", true, false, true, false },
    { "PasswordDialogWidget.qss", true, false, true, false },
    { "MessageBoxWithCheck.qss", true, true, true, true },
    { "SearchDialogWidget.qss", true, true, true, true },
};

TEST(StyleSheetsTest, EachEditionFolderHoldsExactlyItsSheets)
{
    QSet<QString> listed;
    for (const Presence& row : SheetPresence) {
        const bool present[] = { row.vkr, row.qfp, row.krbox, row.tk };
        for (const auto& edition : Resources::Editions()) {
            const QString path = SheetRoot + QLatin1String(edition.folderWord) + '/' + QLatin1String(row.file);
            listed.insert(path);
            EXPECT_EQ(QFile::exists(path), present[edition.code]) << path.toStdString();
            EXPECT_EQ(LoadStyleSheetFile(path).has_value(), present[edition.code]) << path.toStdString();
        }
    }
    // Every sheet in an edition folder has its row (the application sheets "<folder>.qss" lie beside the folders).
    for (const QString& sheet : ResourceStyleSheets()) {
        if (sheet.mid(SheetRoot.size()).contains('/')) {
            EXPECT_TRUE(listed.contains(sheet)) << sheet.toStdString() << " has no row in the presence table";
        }
    }
}

TEST(StyleSheetsTest, EachEditionHasItsApplicationSheet)
{
    for (const auto& edition : Resources::Editions()) {
        const QString path = Resources::StyleSheetPath(edition);
        const auto sheet = LoadStyleSheetFile(path);
        ASSERT_TRUE(sheet.has_value()) << path.toStdString();
        // Each draws its own edition's product picture.
        EXPECT_TRUE(sheet->contains(QStringLiteral("Images/") + QLatin1String(edition.folderWord) + "/ProductLogo.png"))
            << path.toStdString();
    }
}

TEST(StyleSheetsTest, EveryPictureASheetNamesExists)
{
    const QRegularExpression picture(QStringLiteral("url\\(([^)]*)\\)"));
    for (const QString& path : ResourceStyleSheets()) {
        const QString sheet = LoadStyleSheetFile(path).value_or(QString());
        for (auto match = picture.globalMatch(sheet); match.hasNext();) {
            const QString name = match.next().captured(1).remove('"');
            EXPECT_TRUE(QFile::exists(name)) << path.toStdString() << " names " << name.toStdString();
        }
    }
}

TEST(StyleSheetsTest, EveryResourceSheetParses)
{
    for (const QString& path : ResourceStyleSheets()) {
        const auto sheet = LoadStyleSheetFile(path);
        ASSERT_TRUE(sheet.has_value()) << path.toStdString();
        EXPECT_EQ(StyleSheetWarnings(*sheet), QStringList()) << path.toStdString();
    }
}

TEST(StyleSheetsTest, ParseCheckFindsARuleWithoutPropertyName)
{
    const auto sheet = LoadStyleSheetFile(QStringLiteral(VKR_WIDGETS_FIXTURES "/NoPropertyName.qss"));
    ASSERT_TRUE(sheet.has_value());
    EXPECT_FALSE(StyleSheetWarnings(*sheet).isEmpty());
    EXPECT_EQ(StyleSheetWarnings(QStringLiteral("QLabel { color: white; }")), QStringList());
}

} // namespace
