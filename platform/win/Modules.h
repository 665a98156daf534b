#pragma once

#include <string>

namespace Platform {

// A loaded library or the executable, as the dynamic linker hands it out.
using Module = void*;

// Loads a shared library (RTLD_NOW | RTLD_LOCAL); null when it cannot be loaded.
Module LoadLibraryA(const std::string& name);
Module LoadLibraryW(const std::u16string& name);
// The handle of a library that is already loaded, without taking a reference; null when it is not loaded.
// An empty name gives the executable.
Module GetModuleHandleA(const std::string& name);
Module GetExecutableModule();
// The full path of a module; a null module stands for the executable. Empty when it cannot be told.
std::string GetModuleFileNameA(Module module);
std::u16string GetModuleFileNameW(Module module);
void* GetProcAddress(Module module, const std::string& name);
bool FreeLibrary(Module module);

} // namespace Platform
