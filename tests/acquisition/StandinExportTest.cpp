// A case that a stand-in device plug-in acquired, exported by the program's export manager through the
// installed export plug-in, and its workbook read back.

#include "model/DatabaseModel.h"
#include "model/records/CaseInfo.h"
#include "pluginmanager/ExportManager.h"
#include "tests/acquisition/support/StandinCaseFixture.h"
#include "tests/plugins/CaseExportSupport.h"
#include "tests/plugins/XlsxReader.h"

#include <algorithm>
#include <map>

namespace {

class StandinExportTest : public StandinCaseFixture {
protected:
    void TearDown() override
    {
        ExportManager::DeleteInstance();
        if (exportedCase_)
            exportedCase_->Close();
        StandinCaseFixture::TearDown();
    }

    // The export reads the grids through the application model, which the acquired case was opened
    // without: the case is opened again the way the program opens it.
    Model::DatabaseModel& ReopenForExport()
    {
        database_->Close();
        exportedCase_ = std::make_unique<Model::DatabaseModel>(&model_);
        EXPECT_TRUE(exportedCase_->Open(CasePath(), 9));
        model_.database = exportedCase_.get();
        return *exportedCase_;
    }

    ExportCaseModel model_;
    std::unique_ptr<Model::DatabaseModel> exportedCase_;
};

// The binaries sheet's row of a stored file, from what the case recorded for it.
QStringList BinaryRow(const QString& itemPath, const QMap<QString, QString>& properties)
{
    const int nameStart = itemPath.lastIndexOf('/');
    QString folder = itemPath.left(nameStart);
    folder.replace('/', '\\');
    return { folder, itemPath.mid(nameStart + 1), properties.value("Acquired file size "), properties.value("MD5"),
        properties.value("SHA1") };
}

} // namespace

TEST_F(StandinExportTest, AnAcquiredCaseExportsToAWorkbookWhoseSheetsEqualItsGrids)
{
    view_.AnswerOptions({ true, { 2 } });
    const PluginManager::Status status = Acquire(DefaultDevice(20));
    ASSERT_EQ(status.code, PluginManager::StatusCode::Successful) << QString::fromStdU16String(status.GetError()).toStdString();
    const StoredTree tree = ReadStoredTree();
    Model::DatabaseModel& acquired = ReopenForExport();
    Model::CaseInfo information;
    information.caseNumber = QStringLiteral("2026-20");
    information.examiner = QString(100, QChar('e'));
    acquired.SetCaseInfo(information);

    ExportManager* manager = ExportManager::Instance();
    manager->SetModel(&model_);
    manager->SetOpener(std::make_shared<AcceptingOpener>());
    const QString path = folder_.File("acquired.xlsx");
    RunExport(*manager, path, 240000);
    ASSERT_EQ(manager->GetErrorText(), "");

    const std::vector<Worksheet> sheets = ReadWorkbook(path);
    QList<uint32_t> grids = acquired.GetGrids();
    // The case lists its grids in no set order; the plug-in made them in the order of the tree's walk.
    std::sort(grids.begin(), grids.end());
    ASSERT_GE(grids.size(), 2);
    ASSERT_EQ(sheets.size(), static_cast<size_t>(grids.size()) + 2);
    EXPECT_EQ(sheets.front().name, "Case information");
    EXPECT_EQ(sheets.front().rows.at(1), (QStringList { "Case number", "2026-20" }));
    EXPECT_EQ(sheets.front().rows.at(5), (QStringList { "Examiner", QString(100, QChar('e')) }));
    for (int grid = 0; grid < grids.size(); ++grid) {
        const Worksheet& sheet = sheets[static_cast<size_t>(grid) + 1];
        EXPECT_EQ(sheet.name, acquired.GetGridName(static_cast<int>(grids[grid])));
        EXPECT_EQ(sheet.rows, WorkbookRowsOf(acquired, static_cast<int>(grids[grid]))) << sheet.name.toStdString();
        EXPECT_GT(sheet.rows.size(), 1u) << sheet.name.toStdString();
    }
    EXPECT_GT(model_.guiThreadReads, 0);

    // Every stored file of the case, with the size and hashes the case recorded for it.
    const Worksheet& binaries = sheets.back();
    EXPECT_EQ(binaries.name, "Binaries");
    std::vector<QStringList> expected;
    for (const auto& [itemPath, properties] : tree)
        if (properties.contains("SHA1"))
            expected.push_back(BinaryRow(itemPath, properties));
    std::vector<QStringList> exported(binaries.rows.begin() + 1, binaries.rows.end());
    std::sort(expected.begin(), expected.end());
    std::sort(exported.begin(), exported.end());
    EXPECT_GE(expected.size(), 3u);
    EXPECT_EQ(exported, expected);
}
