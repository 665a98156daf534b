// The library's four exports. None lets an exception out: a file that cannot be read is simply not
// recognised.

#include "fentrix/FentrixExports.h"
#include "fentrix/FileKind.h"
#include "fentrix/MagicDetector.h"
#include "fentrix/StreamHead.h"

#include <algorithm>
#include <type_traits>

namespace {

// The first stored chunk of a file holds all that its type can be told from.
constexpr size_t HeadBytes = 1024 * 1024;

} // namespace

#define FENTRIX_EXPORT extern "C" __attribute__((visibility("default")))

FENTRIX_EXPORT int32_t Initialize()
{
    try {
        Fentrix::MagicDetector::Instance().AddUser();
        return 0;
    } catch (...) {
        return -1;
    }
}

FENTRIX_EXPORT int32_t Deinitialize()
{
    try {
        Fentrix::MagicDetector::Instance().RemoveUser();
        return 0;
    } catch (...) {
        return -1;
    }
}

FENTRIX_EXPORT int32_t GetFileInfo(PluginManager::INStream* stream, int32_t* types)
{
    if (!stream || !types)
        return static_cast<int32_t>(Fentrix::FileKind::Other);
    try {
        const auto head = Fentrix::ReadStreamHead(*stream, HeadBytes);
        if (head.empty())
            return static_cast<int32_t>(Fentrix::FileKind::Other);
        const auto kind = Fentrix::KindOfMimeType(Fentrix::MagicDetector::Instance().MimeType(head.data(), head.size()));
        if (const int32_t code = Fentrix::TypeCodeOf(kind))
            types[0] = code;
        return static_cast<int32_t>(kind);
    } catch (...) {
        return static_cast<int32_t>(Fentrix::FileKind::Other);
    }
}

FENTRIX_EXPORT int32_t GetIconName(int32_t fileInfo, char16_t* name)
{
    if (!name)
        return 0;
    try {
        const auto text = Fentrix::IconNameOf(Fentrix::KindOfFileInfo(fileInfo));
        const size_t length = std::min<size_t>(text.size(), Fentrix::IconNameUnits - 1);
        std::copy_n(text.data(), length, name);
        name[length] = u'\0';
        return static_cast<int32_t>(length);
    } catch (...) {
        return 0;
    }
}

// Each export has the one prototype that the program resolves.
static_assert(std::is_same_v<decltype(&Initialize), Fentrix::InitializeFunction>);
static_assert(std::is_same_v<decltype(&Deinitialize), Fentrix::DeinitializeFunction>);
static_assert(std::is_same_v<decltype(&GetFileInfo), Fentrix::GetFileInfoFunction>);
static_assert(std::is_same_v<decltype(&GetIconName), Fentrix::GetIconNameFunction>);
