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

// The desktop's opener, xdg-open, started through the program's launcher: the desktop's own way (Qt's) would hand
// it every descriptor of this process, the open case and the engine's lock files among them.
class DesktopDocumentOpener : public IDocumentOpener {
public:
    bool Open(const QString& path) override;
};
