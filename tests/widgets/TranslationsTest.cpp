#include "resources/EditionResources.h"
#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

namespace {

QString Translate(const char* context, const char* key, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate(context, key, disambiguation);
}

TEST(TranslationsTest, EveryEditionHasItsTranslationFile)
{
    for (const auto& edition : Resources::Editions()) {
        EXPECT_TRUE(QFile::exists(Resources::TranslationPath(edition))) << edition.translationFile;
        EXPECT_TRUE(InstallEditionTranslator(edition)) << edition.translationFile;
    }
}

TEST(TranslationsTest, MissingDisambiguationFallsBackAndMissingKeyShowsItself)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionQFP));
    const char* context = "ModelViewController::MVC_Controller";
    EXPECT_EQ(Translate(context, "Model.SavingDataDialog.Title", "4"), QStringLiteral("Saving Data"));
    EXPECT_EQ(Translate(context, "Model.SavingDataDialog.Title", "3"), QStringLiteral("Save As"));
    EXPECT_EQ(Translate(context, "Model.SavingDataDialog.Title"), QStringLiteral("Save As"));
    EXPECT_EQ(Translate(context, "Model.NoSuchKey.Text", "4"), QStringLiteral("Model.NoSuchKey.Text"));
    EXPECT_EQ(Translate("NoSuchContext", "Model.SavingDataDialog.Title"), QStringLiteral("Model.SavingDataDialog.Title"));
}

// The texts in which the editions differ; every issue that adds such a text adds its row.
struct EditionText {
    const char* context;
    const char* key;
    const char* disambiguation;
    const char* vkr;
    const char* qfp;
    const char* krbox;
    const char* tk;
};

const char ChangeFolderQuestion[] = "Data will be acquired to a case on a removable drive. Acquisition might be too "
                                    "slow. It's highly recommended to change the default folder for cases.";
const char QfpChangeFolderQuestion[] = "Data will be acquired to a workspace on a flash drive. Acquisition might be too "
                                       "slow. It's highly recommended to change a default path to a created case.";

const EditionText EditionTexts[] = {
    {"ModelViewController::MVC_View", "Menu.File.Open", "Menu", "Open Case...", "Open Workspace...", "Open Case...",
        "Open Workspace..."},
    {"ModelViewController::MVC_View", "Menu.File.CaseInfo", "Menu", "Case Information", "Workspace Information",
        "Case Information", "Workspace Information"},
    {"ModelViewController::MVC_View", "Menu.Tools.ValidateCase", "Menu", "Validate Case...", "Validate Workspace...",
        "Validate Case...", "Validate Workspace..."},
    {"ModelViewController::MVC_View", "Menu.File.Acqusition", "Menu", "Start Acquisition", "Start Recovery",
        "Start Acquisition", "Start Recovery"},
    {"ModelViewController::MVC_View", "Menu.File.ExportToExcel", "Menu", "Export to Microsoft Excel...",
        "Export to Microsoft Excel...", "Export to Microsoft Excel...", "Export to Excel..."},
    {"ModelViewController::MVC_View", "Validation.Result.Valid", nullptr, "The case is valid.", "The workspace is valid",
        "The case is valid.", "The workspace is Valid"},
    {"ModelViewController::MVC_View", "Validation.Result.Invalid", nullptr, "The case is Invalid",
        "The workspace is invalid", "The case is Invalid", "The workspace is Invalid"},
    {"ModelViewController::MVC_Controller", "Model.SavingDataDialog.Title", nullptr, "Saving Data", "Save As",
        "Saving Data", "Save As"},
    {"ModelViewController::MVC_Controller", "Model.SavingDataDialog.Title", "3", "Saving Data", "Save As", "Saving Data",
        "Save As"},
    {"ModelViewController::MVC_Controller", "Model.SavingDataDialog.Title", "4", "Saving Data", "Saving Data",
        "Saving Data", "Saving Data"},
    {"ModelViewController::MVC_Constants", "Model.SaveData.FileExtension", nullptr, "Korvath Case (*.kr)",
        "Korvath Workspace (*.kr)", "Korvath Case (*.kr)", "Korvath Workspace (*.kr)"},
    {"ModelViewController::MVC_Constants", "Application.Case", nullptr, "Case", "Workspace", "Case", "Workspace"},
    {"ModelViewController::MVC_Constants", "Application.Options.DefaultFolderForCases", nullptr, "not implemented",
        "Workspace", "not implemented", "Workspace"},
    {"ModelViewController::MVC_Constants", "Model.NeedUpdate.TK", nullptr, "Do you want to check for updates?",
        "Do you want to check for updates?", "Do you want to check for updates?", "Do you want to check for updates?"},
    {"ModelViewController::MVC_Constants", "Model.ChangeCaseFolderDilog.QuestionChangeDefaultFolderBeforeAcquisition",
        nullptr, ChangeFolderQuestion, QfpChangeFolderQuestion, ChangeFolderQuestion, ChangeFolderQuestion},
    {"ModelViewController::DialogsManager", "Model.OpenCaseDialog.Title", "Database", "Open Case", "Open Workspace",
        "Open Case", "Open Workspace"},
    {"ModelViewController::DialogsManager", "Model.SaveDataDialog.Title", "Database", "Save As", "Saving data",
        "Saving data", "Saving data"},
    {"QObject", "VKR.ApplicationName.Text", nullptr, "Velmora Korvath", "Quenfel Vazud", "KR Box", "Talvik"},
    {"VelmoraKR", "VelmoraKR.Title", nullptr, "Halvorn Velmora Korvath", "Halvorn Quenfel Vazud", "Halvorn KR Box",
        "Halvorn Talvik"},
    {"VelmoraKR", "VelmoraKR.page_About_ProductName", nullptr, "Halvorn Velmora Korvath", "Halvorn Quenfel Vazud",
        "Halvorn KR Box", "Halvorn Talvik"},
    {"VelmoraKR", "VelmoraKR.page_Welcome_ProductName", nullptr, "Welcome to Velmora Korvath",
        "Welcome to Quenfel Vazud", "Welcome to KR Box", "Welcome to Talvik"},
    {"VelmoraKR", "VelmoraKR.labelOpenCase", nullptr, "Open Case", "Open Workspace", "Open Case", "Open Workspace"},
    {"VelmoraKR", "VelmoraKR.pushButtonOpenCase.ToolTip", nullptr, "Open the previously created case",
        "Open the previously created Workspace", "Open the previously created case", "Open the previously created case"},
    {"VelmoraKR", "VelmoraKR.pushButtonOpenCase_VKR_page.ToolTip", nullptr, "Open a previously created case",
        "Open a previously created case", "Open a previously created case", "Open a previously created workspace"},
    {"VelmoraKR", "VelmoraKR.pushButtonOpenCase_VKR_page_Small.ToolTip", nullptr, "Open a previously created case",
        "Open a previously created case", "Open a previously created case", "Open a previously created workspace"},
    {"ModelViewController::MVC_View_QFP", "Model.QFP.Options.DefaultFolderForCases", nullptr,
        "Model.QFP.Options.DefaultFolderForCases", "Default folder for workspace", "Model.QFP.Options.DefaultFolderForCases",
        "Model.QFP.Options.DefaultFolderForCases"},
    {"ModelViewController::MVC_View_QFP", "Model.ChangeCaseFolderDialog.Title", "Directory",
        "Model.ChangeCaseFolderDialog.Title", "Warning", "Model.ChangeCaseFolderDialog.Title",
        "Model.ChangeCaseFolderDialog.Title"},
    {"ModelViewController::MVC_View_QFP", "WelcomePage.WelcomeText.Text", nullptr, "WelcomePage.WelcomeText.Text",
        "Welcome to Quenfel Vazud", "WelcomePage.WelcomeText.Text", "WelcomePage.WelcomeText.Text"},
    {"ModelViewController::MVC_View_TK", "WelcomePage.WelcomeText.Text", nullptr, "WelcomePage.WelcomeText.Text",
        "WelcomePage.WelcomeText.Text", "WelcomePage.WelcomeText.Text", "Welcome to Talvik"},
    {"VelmoraKRClass", "< Prev", nullptr, "< Prev", "< Prev", "< Prev", "< Prev"},
};

TEST(TranslationsTest, EditionsDifferOnlyWhereTheirOwnFilesSay)
{
    for (const EditionText& row : EditionTexts) {
        const char* expected[] = {row.vkr, row.qfp, row.krbox, row.tk};
        for (const auto& edition : Resources::Editions()) {
            ASSERT_TRUE(InstallEditionTranslator(edition));
            EXPECT_EQ(Translate(row.context, row.key, row.disambiguation), QString::fromUtf8(expected[edition.code]))
                << edition.translationFile << ": " << row.key << " [" << (row.disambiguation ? row.disambiguation : "")
                << "]";
        }
    }
}

} // namespace
