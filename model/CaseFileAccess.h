#pragma once

#include "model/CaseLifeCycle.h"

#include <QString>

#include <optional>

namespace Model {

// False when the file stays unwritable because its file system or the file itself is read-only (a write-protected
// drive, a read-only mount, a file whose mode this user may not change); errno then tells which. Write bits are added
// only to a file that this user can open, and taken back when it cannot be opened for writing all the same; when they
// stay, added receives the file and its mode before, for the close to put back.
bool MakeWritable(const QString& path, std::optional<CaseLifeCycle::ModeToRestore>* added = nullptr);

// What MakeWritable would answer, found without changing the file: its owner may add the write permission it lacks.
bool CouldMakeWritable(const QString& path);

} // namespace Model
