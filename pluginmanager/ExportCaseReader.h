#pragma once

#include "pluginmanager/ExportManager.h"

// The export's read of the open case of the application's model: the root folder's table and, when asked
// for, the case information. The export thread's connection to the case is closed when the contents are
// dropped.
ExportManager::CaseContents ReadCaseForExport(ICaseModel* model, bool withInformation);
