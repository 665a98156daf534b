#pragma once

#include "platform/io/BufferedWriteStream.h"
#include "platform/sync/CriticalSection.h"
#include "platform/tracing/Cryptor.h"

#include <cstdint>
#include <string>

namespace Tracer {

// One scrambled log file with its own lock. Every byte passes the scrambler before it reaches the file.
class Log {
public:
    explicit Log(const ScramblerKey& key = DefaultScramblerKey());
    virtual ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    bool Open(const std::string& path);
    bool Close();
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes one whole line with a single write: the elapsed-time prefix and the indentation (cut to 511
    // bytes), the message (cut to 511 bytes) and a line feed; then flushes. Never raises.
    void WriteLine(int indentation, const char* message);
    void HexDump(int indent, const uint8_t* bytes, size_t length);
    std::string GetElapsedTime();
    std::string GetTimeStamp();
    void Flush();
    // Scrambles and writes; the caller holds the log's lock. Throws for no bytes and for a failed write.
    void Write(const uint8_t* bytes, size_t length);
    bool Rename(const std::string& newPath);
    bool IsOpen() const { return open_; }
    uint32_t Tell() const { return stream_.Tell(); }
    const std::string& Path() const { return path_; }
    Platform::CriticalSection& Lock() { return lock_; }

private:
    std::string ElapsedTimeLocked();

    uint32_t lastTick_ = 0;
    bool open_ = false;
    Utilities::IO::BufferedWriteStream stream_ { 0 };
    Cryptor cryptor_;
    Platform::CriticalSection lock_;
    std::string path_;
};

// The millisecond tick behind the elapsed-time prefix; tests replace it (null restores the system clock).
using TickSource = uint32_t (*)();
void SetTickSource(TickSource source);

// The largest piece of a line that reaches the file.
constexpr size_t MaxPieceLength = 511;

std::string ToString(int32_t value);

} // namespace Tracer
