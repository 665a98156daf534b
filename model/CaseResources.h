#pragma once

#include <QString>

namespace Model {

// The resources a case is made from: the template database and the SQL scripts.
namespace CaseResources {

    extern const char* const TemplateDatabase;
    extern const char* const SchemaScript;
    // The folder of the schema script and of the upgrade scripts.
    extern const char* const ScriptsFolder;

    // Registers the resources of this library; safe to call from any thread, any number of times.
    void Ensure();

} // namespace CaseResources

} // namespace Model
