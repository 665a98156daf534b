#include "mvc/MVC_Model.h"

#include "model/CaseCorruptedException.h"
#include "model/DatabaseModel.h"
#include "model/detect/DetectorWrapper.h"
#include "model/loaders/BinaryLoadThread.h"
#include "model/loaders/PixmapLoadThread.h"
#include "model/threads/WaitUntil.h"
#include "model/tree/FolderWrapper.h"
#include "model/update/DatabaseUpdater.h"
#include "mvc/ProgramQuit.h"
#include "mvc/RecoveredDataCheck.h"
#include "mvc/StoredFileFeatures.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/contract/ContentCategories.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/ModalSeam.h"

#include <QCoreApplication>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

namespace ModelViewController {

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
}

MVC_Model::~MVC_Model()
{
    TRACE_METHOD("ModelViewController::MVC_Model::~MVC_Model");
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
    connect(database_.get(), &Model::DatabaseModel::signalCreateCaseProgress, this, &MVC_Model::signalCreateCaseProgress);
}

bool MVC_Model::RefusedWhileCreating(const char* operation) const
{
    // Whatever flow asks, no case is made or opened once the program is quitting.
    if (ProgramQuitAsked()) {
        Tracer::PrintError("The program is quitting; %s is refused.", operation);
        return true;
    }
    if (creating_)
        Tracer::PrintError("A case is being created; %s is refused.", operation);
    return creating_;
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
    // The case stays open: the GUI thread attaches on its first use.
    database_->CloseThreadConnection();
    return outcome;
}

bool MVC_Model::CreateNewCase(const QString& path)
{
    TRACE_METHOD("ModelViewController::MVC_Model::CreateNewCase");
    if (RefusedWhileCreating("CreateNewCase"))
        return false;
    Reset();
    PrepareDatabase();

    creating_ = true;
    const QFuture<CreateOutcome> task = QtConcurrent::run([this, path] { return CreateCaseWorker(path); });
    // The create's queued signals all reach the view before the wait ends.
    Model::WaitForFuture(task);
    const CreateOutcome outcome = task.result();
    creating_ = false;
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
    if (RefusedWhileCreating("OpenCase"))
        return false;
    try {
        return OpenPreparedCase(path);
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
    }
}

bool MVC_Model::OpenPreparedCase(const QString& path)
{
    emit signalModelAboutToOpen();
    Reset();
    PrepareDatabase();

    if (!database_->Open(path, productId_)) {
        Tracer::PrintError("[ERROR] OpenCase failed.");
        ShowOpenRefusal(path, database_->GetOpenRefusal());
        return false;
    }
    if (!BringCaseUpToDate()) {
        // The view was never shown this case: it must not stay open behind it.
        database_->Close();
        return false;
    }

    LoadContentFeatures(database_->GetDatabaseContents());
    SendRootNodeInformation();
    LoadBookmarks();

    Model::AcquisitionResult summary = database_->GetAcquisitionResult();
    // The features are stored under the summary's own identifier.
    summary.features = database_->GetAcquiredFeatures(summary.acquisitionResultId);

    emit signalBookmarksLoaded(bookmarks_);
    emit signalAcquisitionResultLoaded(summary);
    emit signalModelOpened(database_.get());
    emit signalCaseOpened(path);
    return true;
}

bool MVC_Model::BringCaseUpToDate()
{
    Model::DatabaseUpdater updater(database_.get());
    if (!updater.CanUpdate()) {
        ShowMessage(QMessageBox::Critical,
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.CannotUpdate.Title"),
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.CannotUpdate.Text"));
        return false;
    }
    // A program that does not know the case's schema must not write into it.
    if (updater.IsNewerThanProgram()) {
        ShowMessage(QMessageBox::Critical,
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.NewerCase.Title"),
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.NewerCase.Text"));
        return false;
    }
    if (!updater.IsUpdateNeeded())
        return true;
    const int answer = ShowMessage(QMessageBox::Question,
        QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.UpdatingCaseQuestion.Title"),
        QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.UpdatingCaseQuestion.Text"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    if (!updater.Run()) {
        ShowMessage(QMessageBox::Critical,
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.ErrorUpdatingCase.Title"),
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.ErrorUpdatingCase.Text"));
        return false;
    }
    return true;
}

void MVC_Model::ShowOpenRefusal(const QString& path, Model::DatabaseModel::OpenRefusal refusal)
{
    using Refusal = Model::DatabaseModel::OpenRefusal;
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
    case Refusal::None:
    case Refusal::NotADatabase:
    case Refusal::Other:
        break;
    }
    ShowMessage(QMessageBox::Critical,
        QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.ErrorOpenningCase.Title", "Database (2)"),
        QCoreApplication::translate("ModelViewController::MVC_Model", text));
}

void MVC_Model::SendRootNodeInformation()
{
    const auto root = database_ ? database_->GetRootNode() : nullptr;
    if (!root)
        return;
    const int rootId = static_cast<int>(root->GetID());
    emit signalInternalInfoLoaded(database_->GetInternalInfo(rootId));
    emit signalPropertiesLoaded(database_->GetProperties(rootId));
}

} // namespace ModelViewController
