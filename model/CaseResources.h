#pragma once

#include <QString>
#include <QStringList>

namespace Model {

// The resources a case is made from: the template database and the SQL scripts.
namespace CaseResources {

    extern const char* const TemplateDatabase;
    extern const char* const SchemaScript;
    // The folder of the schema script and of the upgrade scripts.
    extern const char* const ScriptsFolder;

    // Registers the resources of this library; safe to call from any thread, any number of times.
    void Ensure();

    // Reads a script resource as text (line ends become a single line feed); false when it cannot be opened.
    bool ReadScript(const QString& resourcePath, QString& text);
    // A script's pieces in order: the statements, each as the engine is given it (the script ends each with a line
    // "#"), and the white space after the last one.
    QStringList ScriptPieces(const QString& scriptText);

} // namespace CaseResources

} // namespace Model
