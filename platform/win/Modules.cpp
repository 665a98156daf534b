#include "platform/win/Modules.h"

#include "platform/text/Utf16.h"

#include <dlfcn.h>
#include <filesystem>
#include <link.h>

namespace Platform {

Module LoadLibraryA(const std::string& name)
{
    return ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

Module LoadLibraryW(const std::u16string& name)
{
    return LoadLibraryA(Utf16ToUtf8(name));
}

Module GetModuleHandleA(const std::string& name)
{
    if (name.empty())
        return GetExecutableModule();
    Module module = ::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // The look-up took a reference of its own; the library stays loaded through its earlier ones.
    if (module != nullptr)
        ::dlclose(module);
    return module;
}

Module GetExecutableModule()
{
    // The executable is never unloaded, so the reference this takes needs no release.
    return ::dlopen(nullptr, RTLD_NOW);
}

std::string GetModuleFileNameA(Module module)
{
    std::error_code error;
    link_map* map = nullptr;
    if (module != nullptr && ::dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr
        && map->l_name[0] != '\0')
        return std::filesystem::absolute(map->l_name, error).string();
    // The executable's link map has no name.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.string();
}

std::u16string GetModuleFileNameW(Module module)
{
    return Utf8ToUtf16(GetModuleFileNameA(module));
}

void* GetProcAddress(Module module, const std::string& name)
{
    return module == nullptr ? nullptr : ::dlsym(module, name.c_str());
}

bool FreeLibrary(Module module)
{
    return module != nullptr && ::dlclose(module) == 0;
}

} // namespace Platform
