#pragma once

#include "model/CaseLifeCycle.h"
#include "platform/io/FileIdentity.h"

#include <QString>

#include <optional>

namespace Model {

// The one file that an open judges, opened once by its path: every look at it and every change of its permissions acts
// on this file, whatever its path leads to by then.
class CaseFile {
public:
    // Opens the path for reading, without blocking and without following it later; errno tells why when IsOpen is false.
    explicit CaseFile(const QString& path);
    ~CaseFile();
    CaseFile(const CaseFile&) = delete;
    CaseFile& operator=(const CaseFile&) = delete;

    bool IsOpen() const;
    bool IsRegularFile() const;
    qint64 Size() const;
    Platform::FileIdentity Identity() const;
    // A name that leads to this file as long as it is open, for readers that take a name.
    QString Name() const;
    // Whether the path leads to this file now.
    bool IsAt(const QString& path) const;
    // The name by which the system knows this file now, wherever it was moved; empty when that name no longer leads
    // to it (the file was deleted, or the name was).
    QString CurrentName() const;
    // Whether no name leads to this file any more: it lives on only while it is open.
    bool Unlinked() const;
    int Descriptor() const;

private:
    int descriptor_ = -1;
    struct stat status_ { };
};

// False when the file stays unwritable because its file system or the file itself is read-only (a write-protected
// drive, a read-only mount, a file whose mode this user may not change); errno then tells which. Write bits are added
// only to a file that this user can read, and taken back when it cannot be opened for writing all the same; when they
// stay, added receives the mode before, for the close to put back.
bool MakeWritable(const CaseFile& file, std::optional<CaseLifeCycle::ModeToRestore>* added = nullptr);

// What MakeWritable would answer, found without changing the file: its owner may add the write permission it lacks.
bool CouldMakeWritable(const CaseFile& file);

} // namespace Model
