#pragma once

#include <QString>

// Opens a finished document with the program the desktop associates with its type.
class IDocumentOpener {
public:
    IDocumentOpener() = default;
    IDocumentOpener(const IDocumentOpener&) = delete;
    IDocumentOpener& operator=(const IDocumentOpener&) = delete;
    virtual ~IDocumentOpener();

    // False when the document could not be opened. May be called from any thread.
    virtual bool Open(const QString& path) = 0;
};

// The desktop's opener, asked on the GUI thread: a worker waits there until the GUI thread has asked,
// so the GUI thread must be processing events, as it is while it waits for an export to finish.
class DesktopDocumentOpener : public IDocumentOpener {
public:
    bool Open(const QString& path) override;
};
