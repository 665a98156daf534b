#include "mvc/MVC_Model.h"

#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "mvc/CaseWork.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/contract/Exception.h"

#include <QCoreApplication>

#include <exception>

namespace ModelViewController {

namespace {

    // Plug-in outcomes arrive as keys of the shared constants' context.
    QString TranslatedOutcome(const QString& key)
    {
        return QCoreApplication::translate("ModelViewController::MVC_Constants", key.toUtf8().constData());
    }

    // A found feature counts as not acquired until the plug-in reports it acquired, so that the details of a
    // run that stopped early say so.
    const int32_t FeatureNotAcquired = 0;
    const int32_t FeatureAcquired = 1;

    // What the root node's identifier reads as when the case has no root node.
    const int NoRootItem = -1;

} // namespace

void MVC_Model::slotFeatureFound(QString featureName)
{
    Model::AcquiredFeature feature;
    feature.name = featureName;
    feature.statusCode = FeatureNotAcquired;
    // Empty, not null: the case stores no feature without a status text.
    feature.statusText = QLatin1String("");
    pendingAcquisitionResult_.features.append(feature);
}

void MVC_Model::slotFeatureFailed(int index)
{
    SetPendingFeatureStatus(index, FeatureNotAcquired);
}

void MVC_Model::slotNewFeatureAcquired(int index)
{
    SetPendingFeatureStatus(index, FeatureAcquired);
}

void MVC_Model::SetPendingFeatureStatus(int index, int32_t statusCode)
{
    if (index >= 0 && index < pendingAcquisitionResult_.features.size())
        pendingAcquisitionResult_.features[index].statusCode = statusCode;
}

void MVC_Model::slotAddAcquisitionResult(Model::AcquisitionResult& resultInfo)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotAddAcquisitionResult");
    try {
        StoreAcquisitionResult(resultInfo);
        return;
    } catch (const PluginManager::Exception& error) {
        // A full disk: the contract's exception carries its outcome key, not a text.
        Tracer::PrintError(
            "The acquisition summary was not stored: %s", QString::fromStdU16String(error.GetError()).toUtf8().constData());
    } catch (const std::exception& error) {
        Tracer::PrintError("The acquisition summary was not stored: %s", error.what());
    } catch (...) {
        Tracer::PrintError("The acquisition summary was not stored: unknown exception.");
    }
    emit signalShowMessage(
        QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.AcquisitionResultNotStored.Title"),
        QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.AcquisitionResultNotStored.Text"),
        MessageIcon::Warning);
}

void MVC_Model::StoreAcquisitionResult(Model::AcquisitionResult& resultInfo)
{
    Model::DatabaseModel* database = database_.get();
    int rootItemId = NoRootItem;
    // The case is read and written on pool threads, this thread's input going (a case task): this may be the GUI
    // thread's first use of the new case, and a big case's lock can be held for long.
    if (database) {
        rootItemId = RunCaseTask<int>(
            [database] {
                const auto root = database->GetRootNode();
                return root ? static_cast<int>(root->GetID()) : NoRootItem;
            },
            QEventLoop::AllEvents);
    }
    if (rootItemId == NoRootItem) {
        Tracer::PrintLevel1("Model or Root Node was not created");
        return;
    }
    resultInfo.rootItemId = rootItemId;
    resultInfo.features = pendingAcquisitionResult_.features;
    resultInfo.action = TranslatedOutcome(resultInfo.action);
    resultInfo.result = TranslatedOutcome(resultInfo.result);
    resultInfo.advice = TranslatedOutcome(resultInfo.advice);
    // The next acquisition of the run reports its own features, whether this summary is stored or not.
    pendingAcquisitionResult_.action = QString();
    pendingAcquisitionResult_.advice = QString();
    pendingAcquisitionResult_.result = QString();
    pendingAcquisitionResult_.features.clear();

    RunCaseTask<void>(
        [database, &resultInfo] {
            const int acquisitionResultId = database->AddAcquisitionResult(resultInfo);
            resultInfo.acquisitionResultId = acquisitionResultId;
            for (Model::AcquiredFeature& feature : resultInfo.features) {
                feature.acquisitionResultId = acquisitionResultId;
                database->AddAcquiredFeature(feature);
            }
        },
        QEventLoop::AllEvents);
}

} // namespace ModelViewController
