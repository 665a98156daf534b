#pragma once

#include <QStringList>

namespace ModelViewController {

// The 197 untranslated keys that acquisition and import plug-ins report, in their historic order.
QStringList PluginKeyCatalogue();

} // namespace ModelViewController
