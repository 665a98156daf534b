#pragma once

#include "pluginmanager/contract/SessionCallbacks.h"

#include <string>

namespace PluginManager {

class ASession;

// The plug-in's side of the table entries that the session base class does not keep: the examiner's
// answers and messages, the import source and the export destination. Each wrapper is made over the
// table the session was created with. A missing entry or a failed one throws std::runtime_error with the
// wrapper's text; a question the examiner cancelled stops the session and throws AbortException.

struct PukAnswer {
    std::string newPin;
    std::string puk;
};

// Over an acquisition table. "Can't request PIN", "Can't request PUK", "Can't request password",
// "Can't show message".
class SessionQuestions {
public:
    SessionQuestions(const SessionCallbacks* table, ASession& session);

    std::string RequestPin(int32_t triesLeft);
    PukAnswer RequestPuk(int32_t triesLeft);
    std::u16string RequestPassword(const std::u16string& info);
    void ShowMessage(const std::u16string& caption, const std::u16string& message, bool wait);

private:
    const SessionCallbacks* table_;
    ASession& session_;
};

// Over an import table. "Can't get import source", "Can't request password", "Can't report empty case".
class ImportSource {
public:
    struct Source {
        // The folder that holds the source, ending in a separator.
        std::u16string folder;
        std::u16string path;
        // Everything after the first point of the source's name.
        std::u16string suffix;
    };

    ImportSource(const ImportCallbacks* table, ASession& session);

    Source GetSource() const;
    std::u16string RequestPassword(const std::u16string& info);
    // The import found nothing to put into the case.
    void ReportCaseIsEmpty();

private:
    const ImportCallbacks* table_;
    ASession& session_;
};

// Over an export table. "Can't report export progress", "Can't get export destination".
class ExportDestination {
public:
    struct Destination {
        // The folder of the document, without a trailing separator.
        std::u16string folder;
        // The document's name up to its first point, and everything after it.
        std::u16string baseName;
        std::u16string suffix;
    };

    explicit ExportDestination(const ExportCallbacks* table);

    void ReportProgress(const std::u16string& text);
    Destination GetDestination() const;

private:
    const ExportCallbacks* table_;
};

} // namespace PluginManager
