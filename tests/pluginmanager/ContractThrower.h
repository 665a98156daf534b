#pragma once

namespace PluginManager {
class Exception;
}

// The entries of the test module, resolved with dlsym.
enum class ThrownKind : int { Abort = 1, IO = 2, BrokenConnect = 3, Plain = 4 };

extern "C" {
using ThrowContractExceptionFunction = void (*)(int kind);
using CreateIOExceptionFunction = PluginManager::Exception* (*)();
using IsAbortExceptionFunction = int (*)(const PluginManager::Exception* exception);
}
