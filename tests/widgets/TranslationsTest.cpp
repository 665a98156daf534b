/*
 * Checks the editions' translation files by installing an edition's translator and then looking
 * texts up through QCoreApplication. The installed translator is state of the whole application,
 * so a lookup answers for whichever edition was installed last, and each test installs the edition
 * it asks about before it compares a text. One test covers the files themselves, one the outcome
 * for an unknown disambiguation, key or context, and one runs a table of expected texts through
 * every edition.
 */
#include "resources/EditionResources.h"
#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

namespace {

// Qt hands back the key itself when no installed translator has an entry, so a miss shows as the
// key and not as an empty string. A null disambiguation asks for the plain entry.
QString Translate(const char* context, const char* key, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate(context, key, disambiguation);
}

// A file that exists can still fail to load, so the path and the installation are checked
// separately.
TEST(TranslationsTest, EveryEditionHasItsTranslationFile)
{
    // The checks in the loop are EXPECTs, so one edition's failure doesn't hide the state of the
    // editions after it; the file name in the message tells which one failed.
    for (const auto& edition : Resources::Editions()) {
        EXPECT_TRUE(QFile::exists(Resources::TranslationPath(edition))) << edition.translationFile;
        EXPECT_TRUE(InstallEditionTranslator(edition)) << edition.translationFile;
    }
}

// Qt looks for the exact disambiguation first and then for the entry without one. Only when both
// miss does the key come back.
TEST(TranslationsTest, MissingDisambiguationFallsBackAndMissingKeyShowsItself)
{
    // QFP suits this test because its texts for the key differ: "Saving Data" with "4" and "Save
    // As" without. In VKR both read "Saving Data", so a fallback couldn't be told from an exact
    // match.
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionQFP));
    const char* context = "ModelViewController::MVC_Controller";
    EXPECT_EQ(Translate(context, "Model.SavingDataDialog.Title", "4"), QStringLiteral("Saving Data"));
    // "3" must give the same text as the lookup without a disambiguation on the next line, not the
    // text of "4".
    EXPECT_EQ(Translate(context, "Model.SavingDataDialog.Title", "3"), QStringLiteral("Save As"));
    EXPECT_EQ(Translate(context, "Model.SavingDataDialog.Title"), QStringLiteral("Save As"));
    // The disambiguation "4" is known for another key, but that doesn't help an unknown key: both
    // the exact and the plain lookup miss.
    EXPECT_EQ(Translate(context, "Model.NoSuchKey.Text", "4"), QStringLiteral("Model.NoSuchKey.Text"));
    // The key is a real one, yet it belongs to MVC_Controller. The context is part of the lookup,
    // so under another context the key isn't found.
    EXPECT_EQ(Translate("NoSuchContext", "Model.SavingDataDialog.Title"), QStringLiteral("Model.SavingDataDialog.Title"));
}

// The texts in which the editions differ; every issue that adds such a text adds its row. An edition's null text:
// its file has no entry, and the key shows itself.
struct EditionText {
    const char* context;
    const char* key;
    // Null asks for the plain entry. A key whose text depends on the disambiguation gets one row
    // for each value, as Model.SavingDataDialog.Title does for null, "3" and "4".
    const char* disambiguation;
    // From here on one text for each edition. Rows are filled by position, so a text in the wrong
    // column still compiles and is then expected of the wrong edition.
    const char* vkr;
    const char* qfp;
    const char* krbox;
    const char* tk;
};

// Shared by the VKR, KRBOX and TK columns of its row; only QFP has a wording of its own.
const char ChangeFolderQuestion[] = "Data will be acquired to a case on a removable drive. Acquisition might be too "
                                    "slow. It's highly recommended to change the default folder for cases.";
// Adjacent literals are joined without a separator, so the space after "too" at the end of the
// first piece is part of the expected text.
const char QfpChangeFolderQuestion[] = "Data will be acquired to a workspace on a flash drive. Acquisition might be too "
                                       "slow. It's highly recommended to change a default path to a created case.";

// Contexts of the views that belong to a single edition. QfpView and TkView share the key
// WelcomePage.WelcomeText.Text, and the context alone decides which welcome text is found.
const char QfpView[] = "ModelViewController::MVC_View_QFP";
const char KrboxView[] = "ModelViewController::MVC_View_KRBOX";
const char TkView[] = "ModelViewController::MVC_View_TK";

// Contexts and keys must match the files to the letter, because a changed one finds nothing and
// returns the key. A row whose text equals its key, such as "< Prev", therefore passes with or
// without an entry. Where a text is the same in several editions it is still written out for each,
// as with "Loading...", so that a change in a single file shows.
const EditionText EditionTexts[] = {
    { "ModelViewController::MVC_View", "Menu.File.Open", "Menu", "Open Case...", "Open Workspace...", "Open Case...",
        "Open Workspace..." },
    { "ModelViewController::MVC_View", "Menu.File.CaseInfo", "Menu", "Case Information", "Workspace Information",
        "Case Information", "Workspace Information" },
    { "ModelViewController::MVC_View", "Menu.Tools.ValidateCase", "Menu", "Validate Case...", "Validate Workspace...",
        "Validate Case...", "Validate Workspace..." },
    { "ModelViewController::MVC_View", "Menu.File.Acqusition", "Menu", "Start Acquisition", "Start Recovery", "Start Acquisition",
        "Start Recovery" },
    { "ModelViewController::MVC_View", "Menu.File.ExportToExcel", "Menu", "Export to Microsoft Excel...",
        "Export to Microsoft Excel...", "Export to Microsoft Excel...", "Export to Excel..." },
    { "ModelViewController::MVC_View", "Validation.Result.Valid", nullptr, "The case is valid.", "The workspace is valid",
        "The case is valid.", "The workspace is Valid" },
    { "ModelViewController::MVC_View", "Validation.Result.Invalid", nullptr, "The case is Invalid", "The workspace is invalid",
        "The case is Invalid", "The workspace is Invalid" },
    { "ModelViewController::MVC_Controller", "Model.SavingDataDialog.Title", nullptr, "Saving Data", "Save As", "Saving Data",
        "Save As" },
    { "ModelViewController::MVC_Controller", "Model.SavingDataDialog.Title", "3", "Saving Data", "Save As", "Saving Data",
        "Save As" },
    { "ModelViewController::MVC_Controller", "Model.SavingDataDialog.Title", "4", "Saving Data", "Saving Data", "Saving Data",
        "Saving Data" },
    { "ModelViewController::MVC_Controller", "Controller.SaveCase.PleaseWaitText", nullptr, "Please wait...", "Please wait...",
        "Please wait...", "Please wait..." },
    { "ModelViewController::MVC_Model", "WaitDialog.Loading", nullptr, "Loading...", "Loading...", "Loading...", "Loading..." },
    { "ModelViewController::MVC_Constants", "Model.SaveData.FileExtension", nullptr, "Korvath Case (*.kr)",
        "Korvath Workspace (*.kr)", "Korvath Case (*.kr)", "Korvath Workspace (*.kr)" },
    { "ModelViewController::MVC_Constants", "Application.Case", nullptr, "Case", "Workspace", "Case", "Workspace" },
    { "ModelViewController::MVC_Constants", "Application.Options.DefaultFolderForCases", nullptr, "not implemented", "Workspace",
        "not implemented", "Workspace" },
    { "ModelViewController::MVC_Constants", "Model.NeedUpdate.TK", nullptr, "Do you want to check for updates?",
        "Do you want to check for updates?", "Do you want to check for updates?", "Do you want to check for updates?" },
    { "ModelViewController::MVC_Constants", "Model.ChangeCaseFolderDilog.QuestionChangeDefaultFolderBeforeAcquisition", nullptr,
        ChangeFolderQuestion, QfpChangeFolderQuestion, ChangeFolderQuestion, ChangeFolderQuestion },
    { "ModelViewController::DialogsManager", "Model.OpenCaseDialog.Title", "Database", "Open Case", "Open Workspace", "Open Case",
        "Open Workspace" },
    { "ModelViewController::DialogsManager", "Model.SaveDataDialog.Title", "Database", "Save As", "Saving data", "Saving data",
        "Saving data" },
    { "QObject", "VKR.ApplicationName.Text", nullptr, "Velmora Korvath", "Quenfel Vazud", "KR Box", "Talvik" },
    { "VelmoraKR", "VelmoraKR.Title", nullptr, "Halvorn Velmora Korvath", "Halvorn Quenfel Vazud", "Halvorn KR Box",
        "Halvorn Talvik" },
    { "VelmoraKR", "VelmoraKR.page_About_ProductName", nullptr, "Halvorn Velmora Korvath", "Halvorn Quenfel Vazud",
        "Halvorn KR Box", "Halvorn Talvik" },
    { "VelmoraKR", "VelmoraKR.page_Welcome_ProductName", nullptr, "Welcome to Velmora Korvath", "Welcome to Quenfel Vazud",
        "Welcome to KR Box", "Welcome to Talvik" },
    { "VelmoraKR", "VelmoraKR.labelOpenCase", nullptr, "Open Case", "Open Workspace", "Open Case", "Open Workspace" },
    { "VelmoraKR", "VelmoraKR.pushButtonOpenCase.ToolTip", nullptr, "Open the previously created case",
        "Open the previously created Workspace", "Open the previously created case", "Open the previously created case" },
    { "VelmoraKR", "VelmoraKR.pushButtonOpenCase_VKR_page.ToolTip", nullptr, "Open a previously created case",
        "Open a previously created case", "Open a previously created case", "Open a previously created workspace" },
    { "VelmoraKR", "VelmoraKR.pushButtonOpenCase_VKR_page_Small.ToolTip", nullptr, "Open a previously created case",
        "Open a previously created case", "Open a previously created case", "Open a previously created workspace" },
    // The KRBOX view's texts; the other editions have no such view.
    { KrboxView, "MVC_View_KRBOX.Waiting", nullptr, nullptr, nullptr, "Waiting", nullptr },
    { KrboxView, "MVC_View_KRBOX.Save", nullptr, nullptr, nullptr,
        "Detecting a flash drive...\nPlease check that a flash drive is inserted and don't remove it.", nullptr },
    { KrboxView, "MVC_View_KRBOX.Wait", nullptr, nullptr, nullptr, "Please, wait...", nullptr },
    { KrboxView, "MVC_View_KRBOX.SavingCase", nullptr, nullptr, nullptr, "Saving case", nullptr },
    { KrboxView, "MVC_View_KRBOX.SavingCaseSuccessfully", nullptr, nullptr, nullptr,
        "The case was saved successfully with a name\n", nullptr },
    { KrboxView, "MVC_View_KRBOX.DeleteCase.Confirmation.Title", nullptr, nullptr, nullptr, "Delete Case Confirmation", nullptr },
    { KrboxView, "MVC_View_KRBOX.DeleteCase.Confirmation.Text", nullptr, nullptr, nullptr,
        "Do you really want to delete the case?", nullptr },
    { KrboxView, "MVC_View_KRBOX.WaitCleaning", nullptr, nullptr, nullptr, "Please, wait while cleaning up the case...",
        nullptr },
    { KrboxView, "MVC_View_KRBOX.CaseCleanup", nullptr, nullptr, nullptr, "Case clean up", nullptr },
    { KrboxView, "MVC_View_KRBOX.ErrorCaseCleanup", nullptr, nullptr, nullptr,
        "An error occurred while trying to clean up the case.", nullptr },
    // The QFP and TK views' texts, each in its own edition only.
    { QfpView, "Model.QFP.Options.DefaultFolderForCases", nullptr, nullptr, "Default folder for workspace", nullptr, nullptr },
    { QfpView, "Model.ChangeCaseFolderDialog.Title", "Directory", nullptr, "Warning", nullptr, nullptr },
    { QfpView, "WelcomePage.WelcomeText.Text", nullptr, nullptr, "Welcome to Quenfel Vazud", nullptr, nullptr },
    { TkView, "WelcomePage.WelcomeText.Text", nullptr, nullptr, nullptr, nullptr, "Welcome to Talvik" },
    { "VelmoraKRClass", "< Prev", nullptr, "< Prev", "< Prev", "< Prev", "< Prev" },
};

// Compares every row in every edition, including the editions where the text must be absent. A
// text that slips into another edition's file fails here just as a wrong wording does.
TEST(TranslationsTest, EditionsDifferOnlyWhereTheirOwnFilesSay)
{
    for (const EditionText& row : EditionTexts) {
        // The order must follow the edition codes, since the code is used as the index: 0 for vkr,
        // 1 for qfp, 2 for krbox and 3 for tk. A new edition needs a field and an element here, or
        // its code would index past the end.
        const char* expected[] = { row.vkr, row.qfp, row.krbox, row.tk };
        for (const auto& edition : Resources::Editions()) {
            // Installed anew for each row and edition. A translator of the previous edition that
            // still answered would supply texts where a null expects the key. A failed
            // installation ends the whole test, because the comparisons after it would say nothing
            // about this edition.
            ASSERT_TRUE(InstallEditionTranslator(edition));
            // For "MVC_View_KRBOX.Waiting" this gives "Waiting" in KRBOX and the key
            // "MVC_View_KRBOX.Waiting" in the other three.
            const char* text = expected[edition.code] ? expected[edition.code] : row.key;
            // The message names file, key and disambiguation, as several rows can share a key; a
            // null disambiguation appears as empty brackets.
            EXPECT_EQ(Translate(row.context, row.key, row.disambiguation), QString::fromUtf8(text))
                << edition.translationFile << ": " << row.key << " [" << (row.disambiguation ? row.disambiguation : "") << "]";
        }
    }
}

} // namespace
