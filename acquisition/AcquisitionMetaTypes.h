#pragma once

// The types that the acquisition signals carry across threads.

#include "pluginmanager/contract/PreAcquisitionQuestion.h"
#include "pluginmanager/contract/Status.h"

#include <QMetaType>

Q_DECLARE_METATYPE(PluginManager::Status)
Q_DECLARE_METATYPE(PluginManager::PreAcquisitionQuestion*)

namespace Acquisition {

// Registers them for queued connections; safe to call more than once.
void RegisterMetaTypes();

} // namespace Acquisition
