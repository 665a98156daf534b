#include "mvc/MVC_Model.h"

#include "model/CaseCorruptedException.h"
#include "model/DatabaseModel.h"
#include "model/QueryError.h"
#include "model/detect/DetectorWrapper.h"
#include "model/loaders/BinaryLoadThread.h"
#include "model/loaders/PixmapLoadThread.h"
#include "model/tree/FolderWrapper.h"
#include "model/update/DatabaseUpdater.h"
#include "mvc/RecoveredDataCheck.h"
#include "mvc/StoredFileFeatures.h"
#include "platform/process/ProgramQuit.h"
#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/contract/ContentCategories.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/ModalSeam.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QScopedValueRollback>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <utility>

namespace ModelViewController {

namespace {

    // What happened to which file: where the case is now and in what state, then what lies at its old path.
    QString DescribeMovedCase(const Model::MovedCase& moved)
    {
        QString text;
        if (!moved.now.isEmpty() && moved.atRest)
            text = QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.CaseMovedWhileOpen.AtRest")
                       .arg(moved.now);
        else if (!moved.now.isEmpty())
            text = QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.CaseMovedWhileOpen.Writable")
                       .arg(moved.now);
        else if (moved.deleted)
            text = QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.CaseMovedWhileOpen.Deleted");
        else
            text = QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.CaseMovedWhileOpen.NotFound");
        const QString atPath = moved.otherAtPath
            ? QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.CaseMovedWhileOpen.PathTaken")
            : QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.CaseMovedWhileOpen.PathEmpty");
        return text + QLatin1Char(' ') + atPath.arg(moved.path);
    }

} // namespace

MVC_Model::MVC_Model(QWidget* mainWindow)
    : mainWindow_(mainWindow)
    , multimediaPicture_(DefaultLoaderPicture(MultimediaFeature))
    , recoveredDataPicture_(DefaultLoaderPicture(RecoveredDataFeature))
{
    TRACE_METHOD("ModelViewController::MVC_Model::MVC_Model");
    for (const PluginManager::ContentCategory& category : PluginManager::ContentCategories)
        if (category.gridTypeCount > 0)
            gridContentsNodeTypesRelation[category.contentType]
                = QList<int>(category.gridTypes, category.gridTypes + category.gridTypeCount);
    // Delivered as an event to this thread, which every loop of Qt's serves.
    connect(&creation_, &QFutureWatcherBase::finished, this, [this] {
        caseTaskRunning_ = false;
        if (const auto finish = std::exchange(finishCreation_, {}))
            finish(creation_.result());
    });
}

MVC_Model::~MVC_Model()
{
    TRACE_METHOD("ModelViewController::MVC_Model::~MVC_Model");
    // A creation still running uses the database: it ends first, and tells no one any more.
    creation_.disconnect(this);
    creation_.waitForFinished();
    // The database closes when its last holder lets it go, which may be this object's members: its closing
    // signal must not reach a model that is half gone.
    if (database_)
        database_->disconnect(this);
    ClearModels();
    for (const QString& file : temporaryFiles_)
        QFile::remove(file);
}

Model::DatabaseModel* MVC_Model::GetDatabaseModel()
{
    return database_.get();
}

void MVC_Model::slotModelClosed()
{
    emit signalModelClosed();
}

void MVC_Model::slotCaseMovedWhileOpen(const Model::MovedCase& moved)
{
    // A program that is quitting has no examiner to ask; the log says it.
    if (Platform::ProgramQuitAsked())
        return;
    ShowMessage(QMessageBox::Warning,
        QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.CaseMovedWhileOpen.Title"),
        DescribeMovedCase(moved));
}

void MVC_Model::Reset()
{
    Model::DetectorWrapper::FreeInstance();
    contentFeatures_.clear();
    selectedFeature_ = -1;
    ClearModels();
    emit signalBookmarksLoaded(bookmarks_);
}

void MVC_Model::PrepareDatabase()
{
    if (database_) {
        database_->Close();
        return;
    }
    // One object for the model's whole life: the view, the search, the validator and the workers hold
    // pointers to it.
    database_ = std::make_shared<Model::DatabaseModel>(this);
    connect(database_.get(), &Model::DatabaseModel::signalDatabaseClosed, this, &MVC_Model::slotModelClosed);
    connect(database_.get(), &Model::DatabaseModel::signalCaseMovedWhileOpen, this, &MVC_Model::slotCaseMovedWhileOpen);
    connect(database_.get(), &Model::DatabaseModel::signalCreateCaseProgress, this, &MVC_Model::signalCreateCaseProgress);
}

bool MVC_Model::RefusedWhileCaseTask(const char* operation) const
{
    // Whatever flow asks, no case is made or opened once the program is quitting.
    if (Platform::ProgramQuitAsked()) {
        Tracer::PrintError("The program is quitting; %s is refused.", operation);
        return true;
    }
    if (caseTaskRunning_)
        Tracer::PrintError("A case is being created or opened; %s is refused.", operation);
    return caseTaskRunning_;
}

int MVC_Model::ShowMessage(
    QMessageBox::Icon icon, const QString& title, const QString& text, QMessageBox::StandardButtons buttons)
{
    CustomMessageBox box(icon, title, text, buttons, mainWindow_);
    return RunModal(box);
}

MVC_Model::CreateOutcome MVC_Model::CreateCaseWorker(const QString& path)
{
    CreateOutcome outcome = CreateOutcome::NotCreated;
    try {
        if (database_->Create(path, productId_)) {
            outcome = CreateOutcome::NotOpened;
            // Switching the new file writable and attaching it take long enough to stall the window.
            if (database_->Open(path, productId_))
                outcome = CreateOutcome::Opened;
        }
    } catch (const std::exception& error) {
        Tracer::PrintError("Creating the case failed: %s", error.what());
    } catch (...) {
        Tracer::PrintError("Creating the case failed: unknown exception.");
    }
    return outcome;
}

void MVC_Model::CreateNewCase(const QString& path, std::function<void(bool created)> created)
{
    TRACE_METHOD("ModelViewController::MVC_Model::CreateNewCase");
    if (RefusedWhileCaseTask("CreateNewCase")) {
        created(false);
        return;
    }
    Reset();
    PrepareDatabase();

    // Seconds on a loaded machine: the window keeps taking input, which it cannot turn against the new case.
    caseTaskRunning_ = true;
    finishCreation_
        = [this, path, created = std::move(created)](CreateOutcome outcome) { created(FinishCreation(path, outcome)); };
    creation_.setFuture(StartCaseWork(*database_, [this, path] { return CreateCaseWorker(path); }));
}

void MVC_Model::WaitForCreation()
{
    Platform::WaitUntil(&creation_, &QFutureWatcherBase::finished, [this] { return !finishCreation_; });
}

bool MVC_Model::FinishCreation(const QString& path, CreateOutcome outcome)
{
    emit signalAfterCreateCase();
    if (outcome == CreateOutcome::NotCreated) {
        Tracer::PrintError("[ERROR] CreateNewCase failed.");
        ShowMessage(QMessageBox::Critical,
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.ErrorCreatingCase.Title", "Database"),
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.ErrorCreatingCase.Text", "Database"));
        emit signalModelClosed();
        return false;
    }
    if (outcome == CreateOutcome::NotOpened) {
        QMessageBox box(QMessageBox::Critical,
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.ErrorOpenningCase.Title", "Database"),
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.ErrorOpenningCase.Text"), QMessageBox::Ok,
            mainWindow_);
        RunModal(box);
        return false;
    }
    emit signalModelOpened(database_.get());
    emit signalCaseCreated(path);
    return true;
}

bool MVC_Model::OpenCase(const QString& path)
{
    TRACE_METHOD("ModelViewController::MVC_Model::OpenCase");
    if (RefusedWhileCaseTask("OpenCase"))
        return false;
    try {
        try {
            return OpenPreparedCase(path);
        } catch (const Model::QueryFailure& failure) {
            // The first reads after the open (the bookmarks, the acquisitions' results) fail on damage the engine
            // found in their records as any other read does: the case is corrupted.
            if (Model::SaysDamaged(failure.EngineText()))
                throw Model::Utils::CaseCorruptedException();
            throw;
        }
    } catch (const Model::Utils::CaseCorruptedException&) {
        emit signalCaseCorrupted();
        // Closing tells the view once (signalModelClosed); a case left open would count as open to the
        // controller while the view shows none.
        if (database_)
            database_->Close();
        return true;
    } catch (const Model::Utils::NonLatinSymbolsInPath&) {
        ShowMessage(QMessageBox::Critical,
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.ErrorOpenningCase.Title", "Database (2)"),
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.ErrorCaseWithUnicodeInPath.Text"));
        return false;
    } catch (...) {
        // A failure after the open (the schema's version, the first reads): the case goes back to rest, read-only and
        // without its link, instead of staying attached behind a view that shows none.
        if (database_)
            database_->Close();
        throw;
    }
}

bool MVC_Model::OpenPreparedCase(const QString& path)
{
    emit signalModelAboutToOpen();
    Reset();
    PrepareDatabase();

    Model::DatabaseModel& database = *database_;
    const int productId = productId_;
    // The attach and the first reads of a big case take seconds on a busy disk: the window keeps taking input, which
    // finds no case to act on (the view shows none until the open's end) and the case operations refused.
    const std::optional<SchemaVerdict> verdict = RunCaseTask<std::optional<SchemaVerdict>>(
        [&database, &path, productId]() -> std::optional<SchemaVerdict> {
            if (!database.Open(path, productId))
                return std::nullopt;
            return ReadSchemaVerdict(database);
        },
        QEventLoop::AllEvents);
    if (!verdict) {
        Tracer::PrintError("[ERROR] OpenCase failed.");
        ShowOpenRefusal(path, database_->LifeCycle().GetOpenRefusal());
        return false;
    }
    if (!BringCaseUpToDate(*verdict)) {
        // The view was never shown this case: it must not stay open behind it.
        database_->Close();
        return false;
    }

    CaseOverview overview
        = RunCaseTask<CaseOverview>([this, &database] { return ReadCaseOverview(database); }, QEventLoop::AllEvents);
    openLists_ = std::move(overview.lists);
    LoadContentFeatures(overview.contents);
    if (overview.rootInternalInfo)
        emit signalInternalInfoLoaded(*overview.rootInternalInfo);
    if (overview.rootProperties)
        emit signalPropertiesLoaded(*overview.rootProperties);
    if (overview.failure)
        std::rethrow_exception(overview.failure);
    PlaceBookmarks(overview.bookmarks);

    emit signalBookmarksLoaded(bookmarks_);
    emit signalAcquisitionResultLoaded(overview.summary);
    emit signalModelOpened(database_.get());
    emit signalCaseOpened(path);
    return true;
}

MVC_Model::SchemaVerdict MVC_Model::ReadSchemaVerdict(Model::DatabaseModel& database)
{
    const Model::DatabaseUpdater updater(&database);
    SchemaVerdict verdict;
    verdict.canUpdate = updater.CanUpdate();
    verdict.newerThanProgram = verdict.canUpdate && updater.IsNewerThanProgram();
    verdict.updateNeeded = verdict.canUpdate && !verdict.newerThanProgram && updater.IsUpdateNeeded();
    return verdict;
}

bool MVC_Model::BringCaseUpToDate(const SchemaVerdict& verdict)
{
    if (!verdict.canUpdate) {
        ShowMessage(QMessageBox::Critical,
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.CannotUpdate.Title"),
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.CannotUpdate.Text"));
        return false;
    }
    // A program that does not know the case's schema must not write into it.
    if (verdict.newerThanProgram) {
        ShowMessage(QMessageBox::Critical,
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.NewerCase.Title"),
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.NewerCase.Text"));
        return false;
    }
    if (!verdict.updateNeeded)
        return true;
    const int answer = ShowMessage(QMessageBox::Question,
        QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.UpdatingCaseQuestion.Title"),
        QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.UpdatingCaseQuestion.Text"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    Model::DatabaseUpdater updater(database_.get());
    if (!updater.Run()) {
        ShowMessage(QMessageBox::Critical,
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.ErrorUpdatingCase.Title"),
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.ErrorUpdatingCase.Text"));
        return false;
    }
    return true;
}

void MVC_Model::ShowOpenRefusal(const QString& path, Model::CaseLifeCycle::OpenRefusal refusal)
{
    using Refusal = Model::CaseLifeCycle::OpenRefusal;
    if (refusal == Refusal::NotADatabase) {
        ShowMessage(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral(" The \"%1\" file is not valid.").arg(path));
        return;
    }
    // The box names the cause that the open found; damage only where damage was found.
    const char* text = "Model.Error.CaseNotOpened.Text";
    switch (refusal) {
    case Refusal::NotARegularFile:
        text = "Model.Error.CaseNotARegularFile.Text";
        break;
    case Refusal::NoPermission:
        text = "Model.Error.CaseWithoutPermission.Text";
        break;
    case Refusal::PathNotForEngine:
        text = "Model.Error.ErrorCaseWithUnicodeInPath.Text";
        break;
    case Refusal::ReadOnlyMedia:
        text = "Model.Error.CaseOnReadOnlyMedia.Text";
        break;
    case Refusal::InUse:
        text = "Model.Error.CaseInUse.Text";
        break;
    case Refusal::NotACaseFile:
        text = "Model.Error.NotACaseFile.Text";
        break;
    case Refusal::Damaged:
        text = "Model.Error.ErrorOpenningCorruptedCase.Text";
        break;
    case Refusal::ForeignCode:
        text = "Model.Error.CaseWithForeignCode.Text";
        break;
    case Refusal::PrivateFolderTaken:
        text = "Model.Error.PrivateFolderTaken.Text";
        break;
    case Refusal::NoRoomForCopy:
        text = "Model.Error.NoRoomForCaseCopy.Text";
        break;
    case Refusal::None:
    case Refusal::NotADatabase:
    case Refusal::Other:
        break;
    }
    QString message = QCoreApplication::translate("ModelViewController::MVC_Model", text);
    if (refusal == Refusal::NoRoomForCopy && database_) {
        const Model::CaseLifeCycle::CopyRoom room = database_->LifeCycle().GetCopyRoom();
        message = message.arg(room.folder, QLocale().formattedDataSize(room.needed));
    }
    ShowMessage(QMessageBox::Critical,
        QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.ErrorOpenningCase.Title", "Database (2)"),
        message);
}

MVC_Model::CaseOverview MVC_Model::ReadCaseOverview(Model::DatabaseModel& database) const
{
    CaseOverview overview;
    try {
        overview.contents = database.GetDatabaseContents();
        if (const auto root = database.GetRootNode()) {
            const int rootId = static_cast<int>(root->GetID());
            overview.rootInternalInfo = database.GetInternalInfo(rootId);
            overview.rootProperties = database.GetProperties(rootId);
        }
        database.GetBookmarks(&overview.bookmarks);
        overview.summary = database.GetAcquisitionResult();
        // The features are stored under the summary's own identifier.
        overview.summary.features = database.GetAcquiredFeatures(overview.summary.acquisitionResultId);
    } catch (...) {
        overview.failure = std::current_exception();
        return overview;
    }
    std::vector<int> bits;
    for (const uint32_t content : overview.contents)
        bits.push_back(static_cast<int>(content));
    overview.lists = ReadCategoryLists(database, bits);
    return overview;
}

MVC_Model::CategoryLists MVC_Model::ReadCategoryLists(Model::DatabaseModel& database, const std::vector<int>& bits) const
{
    CategoryLists lists;
    lists.changeCount = database.ChangeCount();
    for (const int bit : bits) {
        // A list that cannot be read is left out: the category's own selection reads it and fails there, alone.
        try {
            const auto nodeTypes = gridContentsNodeTypesRelation.find(bit);
            if (HasGrids(bit) && nodeTypes != gridContentsNodeTypesRelation.end())
                lists.grids[bit] = database.GetNamedGridsByContent(nodeTypes->second);
            if (!IsGridFeature(bit))
                lists.files[bit] = ReadCategoryItems(database, CategoryOf(bit));
        } catch (const std::exception& error) {
            Tracer::PrintError("The lists of category %d were not read: %s", bit, error.what());
            lists.grids.erase(bit);
        }
    }
    return lists;
}

} // namespace ModelViewController
