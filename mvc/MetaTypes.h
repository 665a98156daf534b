#pragma once

// The value types that queued signals between the case model, the controller, the workers and the view
// carry. The records of the lower layers declare their own; these are declared here, beside the view.

#include "pluginmanager/contract/InternalInfo.h"
#include "pluginmanager/contract/PluginId.h"

#include <QMetaType>

Q_DECLARE_METATYPE(PluginManager::InternalInfo)
Q_DECLARE_METATYPE(PluginManager::PluginIdEnum)

namespace ModelViewController {

// Registers every value type under its own name, as a queued connection looks it up; Qt drops a signal
// that carries an unregistered type with only a warning. Safe to call more than once.
void RegisterMetaTypes();

} // namespace ModelViewController
