#pragma once

#include <QString>

namespace Model::SchemaVersion {

// Orders schema versions ("1.0.1.7") by their numbers, part by part, so that "1.0.1.10" follows
// "1.0.1.9"; a missing part counts as 0, and so does a part that is no number. Negative when a comes
// first, 0 when both are the same version, positive when b comes first.
int Compare(const QString& a, const QString& b);

} // namespace Model::SchemaVersion
