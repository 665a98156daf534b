/*
 * Joins paths in narrow and UTF-16 text through one template, so both forms follow the same rules.
 */
#include "platform/io/PathJoin.h"

namespace Platform {

namespace {

    template <typename Text> Text Join(const Text& folder, const Text& name)
    {
        // Without this, back() would be called on an empty text, which is undefined.
        if (folder.empty())
            return name;
        Text path = folder;
        if (path.back() != '/')
            path.push_back('/');
        return path + name;
    }

} // namespace

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return Join(folder, name);
}

std::u16string JoinPath(const std::u16string& folder, const std::u16string& name)
{
    return Join(folder, name);
}

} // namespace Platform
