/*
 * Makes the program's own value types known to Qt's meta-object system by name, in one call that
 * has to come before the first queued signal that carries one of them.
 */
#include "mvc/MetaTypes.h"

#include "autodetect/DeviceInfo.h"
#include "model/records/AcquiredFeature.h"
#include "model/records/AcquisitionResult.h"
#include "model/records/CaseInfo.h"
#include "model/records/SearchResult.h"
#include "mvc/AcquisitionOutcome.h"
#include "mvc/BookmarkData.h"
#include "mvc/GridModel.h"
#include "mvc/MessageIcon.h"
#include "platform/settings/Settings.h"

namespace ModelViewController {

void RegisterMetaTypes()
{
    // The text must match the type as a signal's signature spells it, namespace included; Settings
    // has none. A new type needs its line here and a metatype declaration reached through the
    // includes above.
    qRegisterMetaType<Autodetect::DeviceInfo>("Autodetect::DeviceInfo");
    qRegisterMetaType<Model::CaseInfo>("Model::CaseInfo");
    qRegisterMetaType<Model::SearchResult>("Model::SearchResult");
    qRegisterMetaType<ModelViewController::GridModel>("ModelViewController::GridModel");
    qRegisterMetaType<Model::BookmarkData>("Model::BookmarkData");
    qRegisterMetaType<PluginManager::InternalInfo>("PluginManager::InternalInfo");
    qRegisterMetaType<Model::AcquiredFeature>("Model::AcquiredFeature");
    qRegisterMetaType<Model::AcquisitionResult>("Model::AcquisitionResult");
    qRegisterMetaType<Settings>("Settings");
    qRegisterMetaType<PluginManager::PluginIdEnum>("PluginManager::PluginIdEnum");
    qRegisterMetaType<ModelViewController::AcquisitionOutcome>("ModelViewController::AcquisitionOutcome");
    qRegisterMetaType<ModelViewController::MessageIcon>("ModelViewController::MessageIcon");
}

} // namespace ModelViewController
