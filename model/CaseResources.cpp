/*
 * Registers the library's embedded resources once per process and reads the SQL scripts among
 * them. ReadScript calls Ensure itself; code that opens one of the paths in another way must call
 * it first.
 */
#include "model/CaseResources.h"

#include "platform/tracing/Tracer.h"

#include <QFile>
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

bool ReadScript(const QString& resourcePath, QString& text)
{
    Ensure();
    QFile script(resourcePath);
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Tracer::PrintError("Error opening script file resource.");
        return false;
    }
    text = QString::fromUtf8(script.readAll());
    return true;
}

QStringList ScriptPieces(const QString& scriptText)
{
    // "A#B#" and a line feed give "A", "B" and the line feed. The split knows no SQL, so a script
    // may hold "#" only as an end mark.
    return scriptText.split(QLatin1Char('#'), Qt::SkipEmptyParts);
}

} // namespace Model::CaseResources
