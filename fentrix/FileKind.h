#pragma once

#include <cstdint>
#include <string>

namespace Fentrix {

// What the program can do with a file: show it among the pictures, among the multimedia, or neither.
// The values are what GetFileInfo returns and GetIconName takes.
enum class FileKind : int32_t { Other = 0, Picture = 1, Audio = 2, Video = 3 };

// The kind of a MIME type such as "image/png".
FileKind KindOfMimeType(const std::string& mimeType);
// The type code GetFileInfo reports; 0 for a file that is neither picture nor multimedia.
int32_t TypeCodeOf(FileKind kind);
// The icon name GetIconName reports: "picture", "audio", "video", or empty.
std::u16string IconNameOf(FileKind kind);
// The kind a value returned by GetFileInfo stands for; Other for anything unknown.
FileKind KindOfFileInfo(int32_t fileInfo);

} // namespace Fentrix
