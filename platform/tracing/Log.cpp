/*
 * Formats log lines, hex rows and time stamps and sends them through Write, which scrambles them
 * and passes them to the stream. Printf, WriteLine and HexDump take the log's lock and swallow
 * failures, while Write throws and relies on its caller for the lock. Callers may hold that lock
 * across several of these calls, so it must be re-entrant. The key position and the last tick are
 * carried from one call to the next, so the order of calls shapes the output.
 */
#include "platform/tracing/Log.h"

#include "platform/win/Time.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Tracer {

namespace {

    constexpr int MaxHexIndent = 380;
    constexpr size_t HexRowBytes = 16;

    // Shared by all logs and not covered by their locks, so replace it while no other thread is
    // logging.
    TickSource currentTickSource = &Platform::GetTickCount;

    size_t CutToPiece(size_t length)
    {
        return length > MaxPieceLength ? MaxPieceLength : length;
    }

} // namespace

void SetTickSource(TickSource source)
{
    currentTickSource = source ? source : &Platform::GetTickCount;
}

Log::Log(const ScramblerKey& key)
    : cryptor_(key)
{
}

Log::~Log()
{
    Close();
}

bool Log::Open(const std::string& path)
{
    Platform::AutoCriticalSection guard(lock_);
    try {
        stream_.Open(path.c_str());
        open_ = true;
        path_ = path;
        return true;
    } catch (...) {
        return false;
    }
}

bool Log::Close()
{
    Platform::AutoCriticalSection guard(lock_);
    try {
        stream_.Close();
        open_ = false;
        return true;
    } catch (...) {
        // Cleared even when closing fails, so later writes no longer touch the stream.
        open_ = false;
        return false;
    }
}

void Log::Write(const uint8_t* bytes, size_t length)
{
    if (!bytes || length == 0)
        throw std::runtime_error("argument error");
    // Scrambling goes into a copy because the caller's bytes are const and must stay readable.
    std::vector<uint8_t> scrambled(length);
    cryptor_.Apply(bytes, scrambled.data(), length);
    if (!open_) {
        cryptor_.Advance(length);
        return;
    }
    // The key position follows the bytes that reached the file, so a short write never shifts the rest of it.
    const size_t written = stream_.DirectWritePartial(scrambled.data(), length);
    cryptor_.Advance(written);
    if (written != length)
        throw std::runtime_error("<BufferedWriteStream::DirectWrite> : error writing data to the file");
}

void Log::Printf(const char* format, ...)
{
    Platform::AutoCriticalSection guard(lock_);
    try {
        if (!format)
            throw std::runtime_error("argument error");
        // A text of 600 bytes is cut to its first 511; an empty one makes Write throw, and the
        // handler below absorbs that.
        char buffer[MaxPieceLength + 1];
        va_list arguments;
        va_start(arguments, format);
        vsnprintf(buffer, sizeof buffer, format, arguments);
        va_end(arguments);
        buffer[MaxPieceLength] = '\0';
        Write(reinterpret_cast<const uint8_t*>(buffer), std::strlen(buffer));
    } catch (...) {
        // A line that cannot be written is lost; logging never fails its caller.
    }
}

void Log::WriteLine(int indentation, const char* message)
{
    Platform::AutoCriticalSection guard(lock_);
    try {
        std::string line = ElapsedTimeLocked();
        line.append(indentation > 0 ? static_cast<size_t>(indentation) : 0, ' ');
        // Prefix and indentation are cut apart from the message, so deep indentation cannot crowd
        // the message out. The line feed comes after both cuts and always survives; the longest
        // line is 511 + 511 + 1 = 1023 bytes.
        line.resize(CutToPiece(line.size()));
        if (message)
            line.append(message, CutToPiece(std::strlen(message)));
        line.push_back('\n');
        Write(reinterpret_cast<const uint8_t*>(line.data()), line.size());
        stream_.Flush();
    } catch (...) {
        // A line that cannot be written is lost; logging never fails its caller.
    }
}

void Log::HexDump(int indent, const uint8_t* bytes, size_t length)
{
    Platform::AutoCriticalSection guard(lock_);
    try {
        if (!bytes || length == 0)
            return;
        // An indent outside 0 to 380 ends in the handler below, so no row is written.
        if (indent > MaxHexIndent || indent < 0)
            throw std::runtime_error("tabs error");
        for (size_t rowStart = 0; rowStart < length; rowStart += HexRowBytes) {
            std::string row(static_cast<size_t>(indent), ' ');
            std::string characters;
            for (size_t i = rowStart; i < rowStart + HexRowBytes; ++i) {
                if (i < length) {
                    char digits[4];
                    std::snprintf(digits, sizeof digits, "%02X ", bytes[i]);
                    row += digits;
                    // Control bytes become dots, so a line feed in the data cannot split the row;
                    // bytes from 32 up, including those above 127, go out unchanged.
                    characters.push_back(bytes[i] > 31 ? static_cast<char>(bytes[i]) : '.');
                } else {
                    // Pads a short last row so that its character column lines up: 20 bytes give a
                    // second row with 4 values and 12 blanks.
                    row += "   ";
                    characters.push_back(' ');
                }
            }
            row += "  " + characters + "\n";
            Write(reinterpret_cast<const uint8_t*>(row.data()), row.size());
        }
    } catch (...) {
        // Rows that cannot be written are lost.
    }
}

std::string Log::ElapsedTimeLocked()
{
    try {
        const uint32_t now = currentTickSource();
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x00000100 is
        // 512 ms, printed as 0.51200.
        const auto difference = static_cast<int32_t>(now - lastTick_);
        const float seconds = static_cast<float>(difference) / 1000.0f;
        char text[32];
        std::snprintf(text, sizeof text, "%1.5f", static_cast<double>(seconds));
        lastTick_ = now;
        return text;
    } catch (...) {
        return {};
    }
}

// Restarts the interval as WriteLine does, so the next line's prefix counts from this call.
std::string Log::GetElapsedTime()
{
    Platform::AutoCriticalSection guard(lock_);
    return ElapsedTimeLocked();
}

std::string Log::GetTimeStamp()
{
    Platform::AutoCriticalSection guard(lock_);
    try {
        const Platform::SystemTime local = Platform::GetLocalTime();
        char text[64];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.day, local.month, local.year, local.hour,
            local.minute, local.second);
        // Two-digit fields and a four-digit year make exactly 10 + 1 + 8 = 19 characters; any
        // other length gives an empty string.
        if (std::strlen(text) != 19)
            throw std::runtime_error("time format error");
        return text;
    } catch (...) {
        return {};
    }
}

void Log::Flush()
{
    Platform::AutoCriticalSection guard(lock_);
    try {
        stream_.Flush();
    } catch (...) {
    }
}

bool Log::Rename(const std::string& newPath)
{
    // Open leaves the key position alone, so this reset is what starts the next file at the first
    // key byte. Rotation therefore runs Close, Rename, Open, under the log's lock, which this
    // method does not take itself.
    cryptor_.Reset();
    return Utilities::IO::BufferedWriteStream::RenameFile(path_.c_str(), newPath.c_str());
}

std::string ToString(int32_t value)
{
    std::stringstream stream;
    stream << value;
    std::string word;
    // A failure here reaches the caller, unlike those in Printf and WriteLine.
    if (!(stream >> word))
        throw std::runtime_error("Failed convertion");
    return word;
}

} // namespace Tracer
