// The moments at which long work runs over a big case (tens of thousands of rows) when the end comes: a validation,
// a search, an export and the copy of a Save As. The work heeds the end within a few seconds whatever the case's size,
// and every case involved is left read-only at rest, sealed and good.
#include "mainwindow/VelmoraKR.h"
#include "model/DatabaseModel.h"
#include "mvc/MVC_Model.h"
#include "platform/io/FileIdentity.h"
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/contract/PluginId.h"
#include "tests/mvc/start/QuitMoments.h"
#include "tests/mvc/start/StandinCase.h"
#include "tests/mvc/start/endtoend/ScenarioWriter.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "tests/support/ThreadState.h"
#include "widgets/ModalSeam.h"
#include "widgets/ValidateDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

// Rows of the big case's grid, each with a note that the search finds.
constexpr int BigRows = 20000;
// The end of long work over a big case is prompt when the process has gone this long after it was asked.
constexpr int PromptBigEndMs = 3000;

// The big case, acquired and sealed once for the whole suite; each row works on a copy of its own.
std::unique_ptr<TempFolder> bigCases;

QString BigCase()
{
    return bigCases->File(QStringLiteral("big.kr"));
}

std::optional<Platform::FileIdentity> IdentityOf(const QString& path)
{
    return Platform::IdentityOfPath(QFile::encodeName(path).toStdString());
}

void PlaceTheBigCase(const TempFolder& cases)
{
    const QString casePath = RowCasePath(cases);
    ASSERT_TRUE(QFile::remove(casePath) && QFile::copy(BigCase(), casePath));
    // The row's end must never reach the suite's case, which the next row copies.
    ASSERT_NE(IdentityOf(casePath), IdentityOf(BigCase()));
}

// Tools -> Validate: the end comes at the validation's first progress past its start, from the validation's thread.
// The validation's box stays up until the end closes it, or the wait for the moment has run out.
bool EndDuringAValidation(VelmoraKR& window, const QString&, const std::function<void()>& end)
{
    if (!CaseShown(window))
        return false;
    std::atomic_bool reached { false };
    QObject hook;
    EndAtTheFirst(
        ShownCaseModel().GetDatabaseModel(), &Model::DatabaseModel::signalOnChangeValidationProgress, hook, end, reached);
    const ScopedModalHandler box([](QDialog& dialog) {
        QTimer::singleShot(ShowWaitMs, &dialog, &QDialog::reject);
        return dialog.exec();
    });
    PickMenuEntry(window, "pushButtonTools", QStringLiteral("Validate"));
    return reached;
}

// The validation's box, which the validation's own Cancel is on.
QWidget& ValidationBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<ValidateDialog*>(widget) && widget->isVisible())
            return *widget;
    throw std::runtime_error("the validation's box is not shown");
}

// A moment over the big case; the work's own Cancel is the button named, on the window or on the validation's box.
Moment BigCaseMoment(const char* name, Reach reach, QWidget& (*cancelOn)(VelmoraKR&) = nullptr,
    const char* cancelButton = nullptr, std::function<bool()> working = {})
{
    Moment moment { name, false, std::move(reach) };
    moment.prepare = &PlaceTheBigCase;
    moment.promptEndMs = PromptBigEndMs;
    if (cancelOn) {
        moment.cancel = [cancelOn, cancelButton](VelmoraKR& window) { Click(cancelOn(window), cancelButton); };
        moment.working = std::move(working);
    }
    return moment;
}

QWidget& TheWindow(VelmoraKR& window)
{
    return window;
}

QWidget& TheValidationBox(VelmoraKR&)
{
    return ValidationBox();
}

// The threads by the names the system keeps: fifteen characters of their classes'.
bool Validating()
{
    return ThreadRuns(QStringLiteral("Validator::Case"));
}

bool Searching()
{
    return ThreadRuns(QStringLiteral("Model::SearchTh"));
}

bool Exporting()
{
    return ExportManager::Instance()->isRunning();
}

// A target that takes this long for each MiB written, as a slow drive does: the big case's copy takes seconds there,
// and the end comes while it runs.
constexpr int SlowTargetMsPerMiB = 400;

// The copy of a Save As to the slow target; the end comes once the target has grown by a first part of the copy and
// not by all of it, and the copy heeds the program's answers as it goes.
class CopyToASlowTarget {
public:
    explicit CopyToASlowTarget(const std::function<void()>& end)
        : end_(end)
    {
    }

    int operator()(const QString& from, const QString& to, Platform::CopyProgressRoutine progress, void* data)
    {
        target_ = to;
        programsProgress_ = progress;
        programsData_ = data;
        return ModelViewController::CaseFileSystem().CopyFile(from, to, &CopyToASlowTarget::Written, this);
    }

    // Whether the end came while the copy ran.
    bool EndCame() const { return endCame_; }

private:
    static Platform::CopyProgressAnswer Written(uint64_t totalBytes, uint64_t copiedBytes, void* data)
    {
        auto& copy = *static_cast<CopyToASlowTarget*>(data);
        std::this_thread::sleep_for(
            std::chrono::milliseconds((copiedBytes - copy.paced_) * SlowTargetMsPerMiB / (uint64_t(1) << 20)));
        copy.paced_ = copiedBytes;
        const bool growing = copiedBytes < totalBytes && QFileInfo(copy.target_).size() >= qint64(copiedBytes);
        if (growing && !copy.endCame_.exchange(true))
            EndFromAWorker(copy.end_);
        return copy.programsProgress_(totalBytes, copiedBytes, copy.programsData_);
    }

    const std::function<void()>& end_;
    QString target_;
    Platform::CopyProgressRoutine programsProgress_ = nullptr;
    void* programsData_ = nullptr;
    uint64_t paced_ = 0;
    std::atomic_bool endCame_ { false };
};

// File -> Save As of the big case to the slow target: the end comes while its copy runs.
bool EndWhileTheSaveCopyGrows(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end)
{
    if (!CaseShown(window))
        return false;
    CopyToASlowTarget copy(end);
    SaveThrough(
        otherCase,
        [&copy](const QString& from, const QString& to, Platform::CopyProgressRoutine progress, void* data) {
            return copy(from, to, progress, data);
        },
        [&window] { PickMenuEntry(window, "pushButtonFile", QStringLiteral("Save As")); });
    return copy.EndCame();
}

// A copy cut short leaves nothing of itself.
void ExpectNoSavedCopy(const TempFolder& cases)
{
    EXPECT_FALSE(QFile::exists(SavedCasePath(cases.File(QStringLiteral("other.kr"))))) << "the copy was left at the target";
}

class QuitMomentsBigCase : public QuitMoments {
protected:
    static void SetUpTestSuite()
    {
        using namespace ScenarioWriter;
        bigCases = std::make_unique<TempFolder>();
        const QString scenario = bigCases->File(QStringLiteral("big.json"));
        const QJsonObject notes
            = GeneratedTextGrid(QStringLiteral("Notes"), { { QStringLiteral("Text") }, { QStringLiteral("Number") } }, BigRows,
                { QStringLiteral("note {n} of the big case"), QStringLiteral("{n}") });
        Write(Device(PluginManager::PluginIdSimCardReader, QStringLiteral("Big SIM"), {}, {},
                  { Feature(QStringLiteral("Phonebook"), 1, { notes }) }),
            scenario);
        ASSERT_TRUE(WriteStandinCase(BigCase(), false, scenario)) << "the big case was not written";
    }

    static void TearDownTestSuite() { bigCases.reset(); }

    // The hang-up and SIGTERM, File -> Exit where the window offers it, the window's close and the work's own Cancel.
    void RunEachEnding(const Moment& moment, bool exitOffered = true)
    {
        for (const EndingRow& ending : { Signals[0], Signals[2], ExaminersEnds[0], ExaminersEnds[1] })
            if (exitOffered || ending.how != Ending::FileExit)
                RunTo(moment, ending);
        if (moment.cancel)
            RunTo(moment, TheWorksCancel);
    }
};

TEST_F(QuitMomentsBigCase, AValidationEndsPromptly)
{
    RunEachEnding(BigCaseMoment("a validation of the big case running", &EndDuringAValidation, &TheValidationBox,
        "pushButtonValidateCancel", &Validating));
}

TEST_F(QuitMomentsBigCase, ASearchEndsPromptly)
{
    RunEachEnding(BigCaseMoment("a search of the big case running", EndWhileASearchRuns(QStringLiteral("note")), &TheWindow,
        "pushButtonAbortSearch", &Searching));
}

// The window disables its menus, File -> Exit among them, while it exports.
TEST_F(QuitMomentsBigCase, AnExportEndsPromptly)
{
    RunEachEnding(BigCaseMoment("an export of the big case running", &EndDuringAnExport, &TheWindow, "pushButtonExportingCancel",
                      &Exporting),
        false);
}

TEST_F(QuitMomentsBigCase, ASaveAsCopyEndsPromptlyLeavingNoCopy)
{
    Moment moment = BigCaseMoment("the copy of the big case's Save As to a slow target growing", &EndWhileTheSaveCopyGrows);
    moment.check = &ExpectNoSavedCopy;
    RunEachEnding(moment);
}

} // namespace
