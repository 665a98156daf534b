#pragma once

#include <QString>

#include <functional>

enum class UpdateExtraction { Extracted, Refused, Failed, Stopped };

// Unpacks the update archive, in whatever format libarchive reads, into a new, empty folder that only this
// process can write. The whole archive is checked before anything is written, and refused when an entry is an
// absolute path, climbs with "..", is a device, FIFO or socket node, passes through a symbolic link of the
// archive, or is a link that leads outside the folder (or through another link). Regular files keep their
// permission bits without set-user-id, set-group-id and sticky bits.
//
// `stop` is asked before every entry and before every block written; when it answers true the unpacking ends
// there with Stopped, leaving what was written so far.
UpdateExtraction ExtractUpdateArchive(const QString& archivePath, const QString& folder, const std::function<bool()>& stop);
