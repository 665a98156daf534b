/*
 * Checks the shared instance that holds the program's translated texts and fixed constants. Its
 * texts are set when the instance is built, so a test that needs a certain language installs the
 * translator first and calls Instance() afterwards, with Destroy() in between if an instance
 * already exists. The instance and the installed translator are state of the whole process, which
 * is why the fixture drops the instance around each test. The later tests pin fixed values and the
 * order of the plugin keys, then go through the editions and look the same keys up in each
 * translation.
 */
#include "mvc/MVC_Constants.h"
#include "resources/EditionResources.h"
#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdint>

namespace {

using ModelViewController::MVC_Constants;

// Every test starts and ends without an instance, so that each builds one in its own language.
class MVC_ConstantsTest : public testing::Test {
protected:
    // Needed besides the one in TearDown: other code run earlier in the same process may have left
    // an instance with its own texts.
    void SetUp() override { MVC_Constants::Destroy(); }
    void TearDown() override { MVC_Constants::Destroy(); }
};

TEST_F(MVC_ConstantsTest, InstanceIsBuiltOnceAndRebuiltAfterDestroyInTheLanguageInstalledThen)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    MVC_Constants* first = MVC_Constants::Instance();
    // Compares addresses, so a second build with equal texts would still fail.
    EXPECT_EQ(MVC_Constants::Instance(), first);
    EXPECT_EQ(first->caseFileFilter, QStringLiteral("Korvath Case (*.kr)"));

    // The installed language changes nothing until the instance is rebuilt.
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionQFP));
    EXPECT_EQ(MVC_Constants::Instance()->caseFileFilter, QStringLiteral("Korvath Case (*.kr)"));

    // The pointer in first must not be used past this call; the next line fetches the instance
    // anew, and that build reads the translator installed last.
    MVC_Constants::Destroy();
    EXPECT_EQ(MVC_Constants::Instance()->caseFileFilter, QStringLiteral("Korvath Workspace (*.kr)"));
}

TEST_F(MVC_ConstantsTest, DestroyWithoutAnInstanceDoesNothing)
{
    // SetUp has already destroyed any instance, so both calls meet the empty state; the last line
    // shows that building still works afterwards.
    MVC_Constants::Destroy();
    MVC_Constants::Destroy();
    EXPECT_NE(MVC_Constants::Instance(), nullptr);
}

TEST_F(MVC_ConstantsTest, WithoutATranslatorEveryTranslatedMemberHoldsItsKey)
{
    const MVC_Constants& constants = *MVC_Constants::Instance();
    // With no translator that knows a key, Qt's translate returns the source text, which here is
    // the key itself. The spellings, Dilog included, are part of the lookup and must match the
    // keys letter for letter.
    const std::pair<QString, const char*> members[] = {
        { constants.caseFileFilter, "Model.SaveData.FileExtension" },
        { constants.questionSaveData, "Model.SaveDataDilog.QuestionSaveData" },
        { constants.questionSaveDataBeforeClose, "Model.SaveDataDilog.QuestionSaveDataBeforeClose" },
        { constants.questionCloseCaseBeforeNewOperation, "Model.OpenCaseDataDilog.QuestionCloseCaseBeforeNewOperation" },
        { constants.questionChangeDefaultFolder, "Model.ChangeCaseFolderDilog.QuestionChangeDefaultFolderBeforeAcquisition" },
        { constants.questionNeedUpdate, "Model.NeedUpdate.TK" },
        { constants.notShowAgainText, "Model.OpenCase.NotShowThisMessageAgain" },
        { constants.wordListFileFilter, "Model.Search.WordListFileExtension" },
        { constants.FeatureName(4), "Feature.CallHistory" },
        { constants.FeatureName(2048), "Feature.Skype" },
    };
    for (const auto& [member, key] : members)
        EXPECT_EQ(member, QString::fromLatin1(key));
}

TEST_F(MVC_ConstantsTest, FixedMembers)
{
    const MVC_Constants& constants = *MVC_Constants::Instance();
    EXPECT_EQ(constants.excelFileExtension, QStringLiteral(".xlsx"));
    EXPECT_TRUE(constants.menuStyleSheet.isEmpty());
    EXPECT_EQ(constants.scrollBarStyleSheet.count(QStringLiteral("background-color: rgb(80, 80, 80);")), 2);
    EXPECT_TRUE(constants.scrollBarStyleSheet.contains(QStringLiteral("QScrollBar:horizontal")));
    EXPECT_TRUE(constants.scrollBarStyleSheet.contains(QStringLiteral("QScrollBar:vertical")));
    EXPECT_EQ(constants.styleSheetRoot, QStringLiteral(":/VelmoraKR/Resources/Stylesheets/"));
    EXPECT_EQ(constants.caseWordKey, QStringLiteral("Application.Case"));
    EXPECT_EQ(constants.defaultFolderForCasesKey, QStringLiteral("Application.Options.DefaultFolderForCases"));
    EXPECT_EQ(constants.acquisitionWithErrorsKey, QStringLiteral("Acquisition.Completed.WithErrors"));
    EXPECT_EQ(constants.acquisitionErrorTextKey, QStringLiteral("Acquisition.Completed.ErrorText"));
    EXPECT_EQ(constants.mainWindowMinimumHeight, 760);
    // 52428800 is 50 * 1024 * 1024.
    EXPECT_EQ(constants.freeSpaceMargin, qint64 { 52428800 });
    EXPECT_EQ(constants.picturesPerPage, 100);
    EXPECT_EQ(constants.tkLogsFolder, QStringLiteral("TalvikLogs"));
    EXPECT_EQ(constants.qfpLogsFolder, QStringLiteral("QuenfelLogs"));
}

TEST_F(MVC_ConstantsTest, CatalogueHoldsEveryPluginKeyOnceInItsOrder)
{
    const QStringList& catalogue = MVC_Constants::Instance()->pluginKeyCatalogue;
    // An exact count: adding or removing a key means changing this number too.
    ASSERT_EQ(catalogue.size(), 197);
    // removeDuplicates changes the list it is called on and returns how many entries it dropped,
    // hence the copy of the const catalogue.
    QStringList distinct = catalogue;
    EXPECT_EQ(distinct.removeDuplicates(), 0);
    EXPECT_EQ(catalogue.first(), QStringLiteral("Plugin.Error.UnableToRemovePassword"));
    EXPECT_EQ(catalogue.last(), QStringLiteral("Application.Plugin.Android.Restore.Message"));
    const int lastAction = catalogue.indexOf(QStringLiteral("Plugin.Action.ReadLDN"));
    EXPECT_LT(lastAction, catalogue.indexOf(QStringLiteral("Plugin.Error.LoadAppleModule")));
    EXPECT_LT(catalogue.indexOf(QStringLiteral("Plugin.Error.LoadAppleModule")),
        catalogue.indexOf(QStringLiteral("Plugin.Advice.LoadAppleModule")));
    EXPECT_LT(lastAction, catalogue.indexOf(QStringLiteral("Plugin.FileFilter.BlackberryBackup")));
    // The import password keys sit between the iPhone keys and the Android keys.
    const int password = catalogue.indexOf(QStringLiteral("WizardImport.PasswordPrompt.Text"));
    // With the prompt text at position p, the iPhone key is at p - 1 and the Android key at p + 3,
    // which leaves p + 1 and p + 2 for two keys between. If the prompt text were absent, p would
    // be -1 and this check would fail, as indexOf never returns -2.
    EXPECT_EQ(catalogue.indexOf(QStringLiteral("Application.Plugin.iPhoneImport.UnicodeNotSupported")), password - 1);
    EXPECT_EQ(catalogue.indexOf(QStringLiteral("Application.Plugin.Android.RemoveScreenPass")), password + 3);
}

// Each edition's texts of the catalogue, the workbook filter and the feature captions.
TEST_F(MVC_ConstantsTest, EveryEditionTranslatesTheCatalogueTheWorkbookFilterAndTheFeatures)
{
    // Paired with captions by index, so both arrays must keep the same length and order: the last
    // pair is 2048 and Skype. 1024 is left out because it has no caption.
    const uint32_t bits[] = { 1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 2048 };
    const char* captions[] = { "Contacts", "Messages", "Call History", "Organizer", "Graphics", "Multimedia", "Internet Data",
        "Recovered Data", "Other Data", "Tracking History", "Skype" };
    for (const auto& edition : Resources::Editions()) {
        SCOPED_TRACE(edition.translationFile);
        // SetUp runs once for the whole loop; without this call the second edition would be
        // checked against the texts of the first.
        MVC_Constants::Destroy();
        ASSERT_TRUE(InstallEditionTranslator(edition));
        const MVC_Constants& constants = *MVC_Constants::Instance();
        for (std::size_t i = 0; i < std::size(bits); ++i)
            EXPECT_EQ(constants.FeatureName(bits[i]), QString::fromLatin1(captions[i])) << bits[i];
        // A value without a caption gives an empty text, not a key: 1024 is the gap between 512
        // and 2048, and 0 has no bit set.
        EXPECT_TRUE(constants.FeatureName(1024).isEmpty());
        EXPECT_TRUE(constants.FeatureName(0).isEmpty());

        // This text is looked up directly, under the view's context and with ExportToExcel as the
        // disambiguation; both must match the translation file's entry, as must the key's
        // spelling.
        EXPECT_EQ(QCoreApplication::translate("ModelViewController::MVC_View", "Export.Excel.FileExtenstion", "ExportToExcel"),
            QStringLiteral("Excel Workbook(*.xlsx)"));
        for (const QString& key : constants.pluginKeyCatalogue) {
            // The temporary byte array lives until the end of the full expression, so the pointer
            // stays valid during the call. A key missing from the translation comes back
            // unchanged, which the next line catches.
            const QString text = QCoreApplication::translate("ModelViewController::MVC_Constants", key.toLatin1().constData());
            EXPECT_NE(text, key);
        }
        const auto translated
            = [](const char* key) { return QCoreApplication::translate("ModelViewController::MVC_Constants", key); };
        EXPECT_EQ(translated("Plugin.Error.Success"), QStringLiteral("Operation success"));
        EXPECT_EQ(translated("Plugin.Action.ReadSMS"), QStringLiteral("Reading SMS history..."));
        // Keys are case-sensitive: this one ends in NoDots, the call log key below in Nodots.
        EXPECT_EQ(translated("Plugin.Action.ReadSMS.NoDots"), QStringLiteral("Reading SMS history"));
        EXPECT_EQ(translated("Plugin.Action.ReadCalllogs.Nodots"), QStringLiteral("Reading call logs"));
    }
}

} // namespace
