/*
 * Sorts MIME types into file kinds by prefix and gives each kind its type code and icon name. A
 * kind leaves as a plain integer and is checked when it comes back.
 */
#include "fentrix/FileKind.h"

#include "fentrix/FentrixExports.h"

namespace Fentrix {

namespace {

    bool StartsWith(const std::string& text, const char* prefix)
    {
        return text.rfind(prefix, 0) == 0;
    }

} // namespace

FileKind KindOfMimeType(const std::string& mimeType)
{
    if (StartsWith(mimeType, "image/"))
        return FileKind::Picture;
    if (StartsWith(mimeType, "video/"))
        return FileKind::Video;
    if (StartsWith(mimeType, "audio/"))
        return FileKind::Audio;
    return FileKind::Other;
}

int32_t TypeCodeOf(FileKind kind)
{
    switch (kind) {
    case FileKind::Picture:
        return PictureType;
    // Both share one code, so telling sound from film takes the kind itself.
    case FileKind::Audio:
    case FileKind::Video:
        return MultimediaType;
    case FileKind::Other:
        break;
    }
    return 0;
}

std::u16string IconNameOf(FileKind kind)
{
    switch (kind) {
    case FileKind::Picture:
        return u"picture";
    case FileKind::Audio:
        return u"audio";
    case FileKind::Video:
        return u"video";
    case FileKind::Other:
        break;
    }
    return std::u16string();
}

FileKind KindOfFileInfo(int32_t fileInfo)
{
    // The enum has a fixed underlying type, so casting any integer is defined; 7, say, matches no
    // case and ends as Other.
    switch (static_cast<FileKind>(fileInfo)) {
    case FileKind::Picture:
    case FileKind::Audio:
    case FileKind::Video:
        return static_cast<FileKind>(fileInfo);
    case FileKind::Other:
        break;
    }
    return FileKind::Other;
}

} // namespace Fentrix
