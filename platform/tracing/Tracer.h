#pragma once

#include "platform/tracing/Cryptor.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// The process-wide log: a text log that takes every line and a dump log that takes device exchanges.
namespace Tracer {

enum LogFlags : int { TextLog = 1, DumpLog = 2 };

// Where Initialize takes the scrambler key from; by default the built-in key.
using ScramblerKeyProvider = ScramblerKey (*)();
void SetScramblerKeyProvider(ScramblerKeyProvider provider);

void Initialize(const char* name, int level, int flags);
void Uninitialize(int flags);
void SetLevel(int level);
int GetLevel();

int PrintError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintErrorSync(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLevel(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PrintLevelSync(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
int PrintLevel1(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLevel2(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLevel3(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLevel4(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLevel5(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLevel1Sync(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLevel2Sync(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLevel3Sync(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLevel4Sync(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLevel5Sync(const char* format, ...) __attribute__((format(printf, 1, 2)));

void DumpBlock(int indent, const uint8_t* bytes, size_t length);
void DumpBlockIfLevel(int indent, const uint8_t* bytes, size_t length, int level);
void DumpBlockIfLevel(int indent, const std::string& text, int level);
void DumpBlockIfLevel(int indent, const std::vector<uint8_t>& bytes, int level);
void DumpRequest(const uint8_t* bytes, size_t length);
void DumpRequest(const std::string& text);
void DumpRequest(const std::vector<uint8_t>& bytes);
void DumpAnswer(const uint8_t* bytes, size_t length);
void DumpAnswer(const std::string& text);
void DumpAnswer(const std::vector<uint8_t>& bytes);

void WriteHeader(
    const char* caller, int pluginVersion1, int pluginVersion2, const std::u16string& pluginPath, const int guiVersion[4]);
void WriteFooter();

// The path of the log file `file` in the folder logs beside the executable, or where that folder cannot be written,
// in "velmorakr/logs" in the user's state folder ($XDG_STATE_HOME, by default ~/.local/state), private to the user
// (the folder is created).
std::string GetLogFilePath(const std::string& file);
// Lowers or raises the size above which a log rotates (checked after every line and block), and enables rotation.
void SetRotationLimit(int64_t limit);

// Indentation of the next line: one blank plus two for each open scope tracer in the whole process.
int GetIndentation();
void AddIndentation(int delta);

} // namespace Tracer
