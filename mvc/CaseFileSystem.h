#pragma once

#include "platform/win/FileCopy.h"

#include <QString>

#include <functional>

namespace ModelViewController {

// What the controller's case file operations ask of the system: whether paths outside Latin-1 can be reached
// (SymbolicLinkHelper's answers), the copy with progress (Platform::CopyResult), and the removal of one file.
// A part left empty is the system's own; tests put their own parts in to bring about answers that this machine
// does not give.
struct CaseFileSystem {
    using LinkSupport = std::function<int()>;
    using Copy
        = std::function<int(const QString& source, const QString& target, Platform::CopyProgressRoutine progress, void* data)>;
    using Remove = std::function<bool(const QString& path)>;

    LinkSupport linkSupport;
    Copy copy;
    Remove remove;

    int CheckLinkSupport() const;
    // Fails when a file exists at the target.
    int CopyFile(const QString& source, const QString& target, Platform::CopyProgressRoutine progress, void* data) const;
    bool RemoveFile(const QString& path) const;
};

} // namespace ModelViewController
