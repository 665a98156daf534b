/*
 * Acquires a case from a scenario with a simulated device, keeps the finished file in a temporary
 * folder and hands out copies of it. The first request for a scenario runs the whole acquisition;
 * later ones only copy the stored file, so a test may change its copy freely.
 */
#include "tests/mvc/support/ScenarioCaseFixture.h"

#include "tests/mvc/support/GuiApplication.h"

#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

namespace {

constexpr int32_t SimCardReaderId = 3;
constexpr int RunTimeoutMs = 240000;

} // namespace

void ScenarioCaseFixture::SetUp()
{
    GuiApplication();
    StandinCaseFixture::SetUp();
}

void ScenarioCaseFixture::TearDown()
{
    // Tasks still in the global pool end before the base class tears down under them.
    QThreadPool::globalInstance()->waitForDone();
    StandinCaseFixture::TearDown();
}

QString ScenarioCaseFixture::ScenarioCaseCopy(const QByteArray& scenario, const QString& copyName)
{
    // Static, so the files and their index by scenario bytes outlive a single test.
    static QTemporaryDir store;
    static QHash<QByteArray, QString> acquired;
    if (!acquired.contains(scenario)) {
        const QString scenarioFile = folder_.File(QStringLiteral("scenario.json"));
        QFile file(scenarioFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(scenario);
        file.close();
        const QString filling = CasePath(QStringLiteral("filling.kr"));
        {
            auto database = OpenEmptyCase(filling);
            // Connected before the start, so that an early completion is not missed.
            QSignalSpy completed(manager_.get(), &Acquisition::AcquisitionManager::signalAcquisitionCompleted);
            manager_->slotDeviceSelected(SimulatedDevice(SimCardReaderId, scenarioFile));
            EXPECT_TRUE(manager_->StartAcqusitionAllData(database.get()));
            EXPECT_TRUE(completed.wait(RunTimeoutMs));
            EXPECT_EQ(completed.value(0).value(0).value<PluginManager::Status>().code, PluginManager::StatusCode::Successful);
        }
        // Numbered by the scenarios stored so far: case-0.kr, then case-1.kr.
        const QString stored = store.filePath(QStringLiteral("case-%1.kr").arg(acquired.size()));
        EXPECT_TRUE(QFile::copy(filling, stored));
        acquired.insert(scenario, stored);
    }
    const QString copy = CasePath(copyName);
    // QFile::copy does not overwrite: a second copy in one folder needs another name.
    EXPECT_TRUE(QFile::copy(acquired.value(scenario), copy));
    return copy;
}
