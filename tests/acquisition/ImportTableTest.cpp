/*
 * Checks the table of callbacks that an import plug-in receives, by calling its entries directly
 * without a plug-in or a run. The import handler shares its manager and model with the single
 * acquisition handler, and the import path is static, so both outlive a test and are reset after
 * it. A test sets the path, calls GetImportSource and compares the three buffers it fills.
 * Failures must end as a return value or a log line, since the entries are called through plain
 * function pointers.
 */
#include "acquisition/AcquisitionHandler.h"
#include "acquisition/ImportHandler.h"
#include "tests/acquisition/support/RelayManager.h"
#include "tests/mvc/support/ScriptedView.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <QDir>

#include <string>

namespace {

// The manager is registered before each test and taken out after it, because the single handler
// would otherwise keep a pointer to a destroyed member.
class ImportTableTest : public ::testing::Test {
protected:
    void SetUp() override { import_.SetManager(&manager_); }
    void TearDown() override
    {
        import_.SetManager(nullptr);
        Acquisition::ImportHandler::SetImportPath(QString());
    }

    Acquisition::ImportHandler import_;
    // Taken from import_, which therefore has to be declared first; manager_ depends on view_ in
    // the same way.
    const PluginManager::ImportCallbacks* table_ = import_.GetTable();
    ScriptedView view_;
    RelayManager manager_ { &view_ };
    char16_t folder_[PluginManager::PathBufferSize] {};
    char16_t path_[PluginManager::PathBufferSize] {};
    char16_t suffix_[PluginManager::PathBufferSize] {};
};

} // namespace

TEST_F(ImportTableTest, SharesTheAcquisitionEntriesAndLeavesTheOthersNull)
{
    // The shared entries are compared as function pointers, so an import has to run the same
    // functions as an acquisition, not equivalents.
    const PluginManager::SessionCallbacks* acquisition = Acquisition::AcquisitionHandler::Instance()->GetTable();
    EXPECT_EQ(table_->Common.OnProgressChanged, acquisition->Common.OnProgressChanged);
    EXPECT_EQ(table_->Common.OnTotalProgressChanged, acquisition->Common.OnTotalProgressChanged);
    EXPECT_EQ(table_->Common.OnCreateRootNode, acquisition->Common.OnCreateRootNode);
    EXPECT_EQ(table_->Common.OnGetRootNode, acquisition->Common.OnGetRootNode);
    EXPECT_EQ(table_->Common.IsPluginLogs, acquisition->Common.IsPluginLogs);
    EXPECT_EQ(table_->Common.IsSerialLogs, acquisition->Common.IsSerialLogs);
    EXPECT_EQ(table_->Common.OnEnableCancel, acquisition->Common.OnEnableCancel);
    EXPECT_EQ(table_->Common.OnCheckFreeSpace, acquisition->Common.OnCheckFreeSpace);
    EXPECT_EQ(table_->OnRequestPassword, acquisition->OnRequestPassword);
    EXPECT_NE(table_->GetImportSource, nullptr);
    EXPECT_EQ(table_->Reserved9, nullptr);
    EXPECT_EQ(table_->Reserved11, nullptr);
    EXPECT_NE(table_->OnCaseIsEmpty, nullptr);
}

TEST_F(ImportTableTest, ModelAndManagerAreThoseOfTheSingleHandler)
{
    EXPECT_EQ(Acquisition::AcquisitionHandler::Instance()->GetManager(), &manager_);
    EXPECT_EQ(import_.GetManager(), &manager_);
    // The model is cleared explicitly because the handler is shared and could still hold one.
    // GetModel then throws instead of returning null.
    import_.SetModel(nullptr);
    try {
        import_.GetModel();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "[AcquisitionHandler::GetModel()]: Model doesn't set!");
    }
}

TEST_F(ImportTableTest, TheImportSourceIsSplitIntoFolderPathAndSuffix)
{
    struct Case {
        QString path;
        QString folder, suffix;
    };
    const QString current = QDir::currentPath();
    // The suffix starts at the first dot of the file name, so "backup.tar.gz" gives "tar.gz", and
    // a name without a dot gives an empty one. The folder keeps its closing slash and is made
    // absolute, while the path comes back as it was set, even when relative.
    for (const Case& item : { Case { "/data/backup.tar.gz", "/data/", "tar.gz" }, Case { "/data/Backup Folder", "/data/", "" },
             Case { "/backup.zip", "/", "zip" }, Case { "relative/phone.bak", current + "/relative/", "bak" } }) {
        Acquisition::ImportHandler::SetImportPath(item.path);
        // Here 1 means success and 0 failure, the reverse of OnCreateRootNode and OnGetRootNode.
        EXPECT_EQ(table_->GetImportSource(folder_, path_, suffix_), 1);
        EXPECT_EQ(QString::fromUtf16(folder_), item.folder) << item.path.toStdString();
        EXPECT_EQ(QString::fromUtf16(path_), item.path) << item.path.toStdString();
        EXPECT_EQ(QString::fromUtf16(suffix_), item.suffix) << item.path.toStdString();
    }
}

TEST_F(ImportTableTest, ALongImportPathIsCutToItsBufferAndTerminated)
{
    // The path is five characters longer than the buffer: the slash, PathBufferSize letters and
    // ".bak". One place goes to the terminator, so PathBufferSize - 1 characters remain. The
    // suffix is still "bak", so it is taken from the full path and not from the cut one.
    const QString path = "/" + QString(PluginManager::PathBufferSize, QLatin1Char('d')) + ".bak";
    Acquisition::ImportHandler::SetImportPath(path);
    EXPECT_EQ(table_->GetImportSource(folder_, path_, suffix_), 1);
    EXPECT_EQ(QString::fromUtf16(path_), path.left(PluginManager::PathBufferSize - 1));
    EXPECT_EQ(QString::fromUtf16(suffix_), "bak");
}

TEST_F(ImportTableTest, AnEmptyCaseIsReportedAndAFailureOnlyLogged)
{
    TestLog log("import-table-empty");
    table_->OnCaseIsEmpty();
    EXPECT_EQ(manager_.Reports(), QStringList { "empty" });
    manager_.SetFailing(true);
    table_->OnCaseIsEmpty();
    // A null folder buffer is answered with 0 and a log line.
    EXPECT_EQ(table_->GetImportSource(nullptr, path_, suffix_), 0);
    EXPECT_EQ(log.Count("<OnCaseIsEmpty> Unhandled exception."), 1u);
    EXPECT_EQ(log.Count("<GetImportSource> Unhandled exception."), 1u);
}
