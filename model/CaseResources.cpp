#include "model/CaseResources.h"

#include <QtGlobal>

#include <mutex>

// Resources of a static library are registered explicitly; the macro must stand outside any namespace.
static void RegisterModelResources()
{
    Q_INIT_RESOURCE(model);
}

namespace Model::CaseResources {

const char* const TemplateDatabase = ":/VelmoraKR/Resources/Model/New.FDB";
const char* const SchemaScript = ":/VelmoraKR/Resources/Model/Scripts/Korvath.sql";
const char* const ScriptsFolder = ":/VelmoraKR/Resources/Model/Scripts";

void Ensure()
{
    static std::once_flag registered;
    std::call_once(registered, &RegisterModelResources);
}

} // namespace Model::CaseResources
