// Threads keep writing while the main thread closes the log and opens it again, as a worker that is still ending
// does when its process or its session closes the log: no writer may touch a log that was let go, and every record
// that reaches a file is whole and in its writer's order.

#include "platform/tracing/Tracer.h"
#include "tests/support/LogReader.h"
#include "tests/support/SleepUntil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

enum class Writes { Lines, TextDumps, Exchanges };

struct ShutdownRow {
    const char* name;
    Writes writes;
    // Past this size the log rotates under the writers; 0 keeps the default, never reached here.
    int64_t rotationLimit;
    uint32_t seed;
};

constexpr int WriterCount = 4;
constexpr int RoundCount = 80;
constexpr int MaxItemsPerRound = 48;
constexpr int WaitLimitMs = 10000;

int FlagsOf(Writes writes)
{
    return writes == Writes::Exchanges ? Tracer::DumpLog : Tracer::TextLog;
}

std::string Payload(int writer, int item)
{
    return "writer " + std::to_string(writer) + " item " + std::to_string(item);
}

void WriteItem(Writes writes, int writer, int item)
{
    const std::string payload = Payload(writer, item);
    switch (writes) {
    case Writes::Lines:
        if (item % 2)
            Tracer::PrintLevel1("%s", payload.c_str());
        else
            Tracer::PrintError("%s", payload.c_str());
        break;
    case Writes::TextDumps:
        Tracer::DumpBlock(0, reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
        break;
    case Writes::Exchanges:
        if (item % 2)
            Tracer::DumpAnswer(payload);
        else
            Tracer::DumpRequest(payload);
        break;
    }
}

// The bytes of a block's hex rows from lines[at] on, each row whole: `indent` blanks, sixteen cells ("41 ", or
// blanks past the block's end), two blanks and sixteen characters; a row with a blank cell ends the block. at is
// left past the rows.
std::string ReadHexRows(const std::vector<std::string>& lines, size_t& at, size_t indent)
{
    constexpr size_t cellCount = 16;
    std::string bytes;
    for (bool last = false; !last && at < lines.size(); ++at) {
        const std::string& row = lines[at];
        if (row.size() != indent + cellCount * 3 + 2 + cellCount || row.find_first_not_of(' ') != indent
            || row.compare(indent + cellCount * 3, 2, "  ") != 0)
            break;
        std::string rowBytes;
        for (size_t cell = 0; cell < cellCount; ++cell) {
            const std::string text = row.substr(indent + cell * 3, 3);
            if (text == "   ") {
                last = true;
            } else if (!last && text[2] == ' ' && std::isxdigit(static_cast<unsigned char>(text[0]))
                && std::isxdigit(static_cast<unsigned char>(text[1]))) {
                rowBytes.push_back(static_cast<char>(std::stoi(text.substr(0, 2), nullptr, 16)));
            } else {
                return {};
            }
        }
        bytes += rowBytes;
    }
    return bytes;
}

// What follows a line's "%1.5f" elapsed-time prefix, or nothing when the line has no such prefix.
std::optional<std::string> AfterElapsedTime(const std::string& line)
{
    const size_t sign = line.rfind('-', 0) == 0 ? 1 : 0;
    const size_t point = line.find('.');
    const auto digits = [&line](size_t from, size_t to) {
        return from < to && to <= line.size()
            && std::all_of(line.begin() + static_cast<std::ptrdiff_t>(from), line.begin() + static_cast<std::ptrdiff_t>(to),
                [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    };
    if (point == std::string::npos || !digits(sign, point) || !digits(point + 1, point + 6))
        return std::nullopt;
    return line.substr(point + 6);
}

struct Item {
    int writer = -1;
    int number = -1;
};

// The writer and item of a payload that is whole, nothing more and nothing less.
std::optional<Item> ParsePayload(const std::string& text)
{
    Item item;
    int used = 0;
    if (std::sscanf(text.c_str(), "writer %d item %d%n", &item.writer, &item.number, &used) != 2
        || static_cast<size_t>(used) != text.size() || text != Payload(item.writer, item.number))
        return std::nullopt;
    return item;
}

// The payload of the record that begins at lines[at], and at moved past it; empty when no whole record begins
// there. A footer line is a record without a payload.
std::string ReadRecord(const std::vector<std::string>& lines, size_t& at, bool& footer)
{
    static const std::regex exchangeHead(R"(^(?:Request|Answer): \d\d/\d\d/\d{4} \d\d:\d\d:\d\d \(\+-?\d+\.\d{5} seconds\)$)");
    footer = false;
    const std::optional<std::string> text = AfterElapsedTime(lines[at]);
    if (text && text->rfind(" writer ", 0) == 0) {
        ++at;
        return text->substr(1);
    }
    if (text && (*text == " Log finished! " || text->rfind("   date:\t\t", 0) == 0 || text->rfind("   time:\t\t", 0) == 0)) {
        footer = true;
        ++at;
        return {};
    }
    size_t length = 0;
    int used = 0;
    if (text && std::sscanf(text->c_str(), "DUMP[%zu]%n", &length, &used) == 1 && static_cast<size_t>(used) == text->size()) {
        const std::string bytes = ReadHexRows(lines, ++at, 10);
        return bytes.size() == length ? bytes : std::string();
    }
    if (std::regex_match(lines[at], exchangeHead) && at + 1 < lines.size() && lines[at + 1].empty()) {
        at += 2;
        const std::string bytes = ReadHexRows(lines, at, 1);
        // A blank line ends the exchange.
        if (at >= lines.size() || !lines[at].empty())
            return {};
        ++at;
        return bytes;
    }
    return {};
}

// How many of the writers' records one file holds. A line that is not part of a whole record, or a writer's record
// out of its order, fails the test.
size_t CountWholeRecords(const std::string& path)
{
    const std::vector<std::string> lines = SplitLines(ReadDescrambledLog(path));
    std::map<int, int> lastItem;
    size_t records = 0;
    for (size_t at = 0; at < lines.size();) {
        const size_t start = at;
        bool footer = false;
        const std::optional<Item> item = ParsePayload(ReadRecord(lines, at, footer));
        if (footer)
            continue;
        if (!item) {
            ADD_FAILURE() << path << ": no whole record at line " << start + 1 << ": " << lines[start];
            return records;
        }
        if (lastItem.count(item->writer) && item->number <= lastItem[item->writer]) {
            ADD_FAILURE() << path << ": line " << start + 1 << " out of its writer's order: " << lines[start];
            return records;
        }
        lastItem[item->writer] = item->number;
        ++records;
    }
    return records;
}

// Threads that write one item after another until they go. Held between rounds, so that the main thread reads the
// closed files at full speed; a writer finishes the item it is writing first.
class Writers {
public:
    explicit Writers(Writes writes)
    {
        for (int writer = 0; writer < WriterCount; ++writer)
            threads_.emplace_back([this, writes, writer] { Run(writes, writer); });
    }
    ~Writers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_)
            thread.join();
    }
    Writers(const Writers&) = delete;
    Writers& operator=(const Writers&) = delete;

    int64_t Written() const { return written_.load(); }
    void Hold()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = true;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held_ = false;
        }
        wake_.notify_all();
    }

private:
    void Run(Writes writes, int writer)
    {
        for (int item = 0;; ++item) {
            if (held_.load() || stop_.load()) {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return !held_.load() || stop_.load(); });
                if (stop_.load())
                    return;
            }
            WriteItem(writes, writer, item);
            ++written_;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> held_ { true };
    std::atomic<bool> stop_ { false };
    std::atomic<int64_t> written_ { 0 };
    std::vector<std::thread> threads_;
};

class TracerShutdownTest : public ::testing::TestWithParam<ShutdownRow> { };

TEST_P(TracerShutdownTest, WritersOutlastNoLogAndNoRecordIsTorn)
{
    const ShutdownRow& row = GetParam();
    SCOPED_TRACE(std::string("seed ") + std::to_string(row.seed));
    const int flags = FlagsOf(row.writes);
    const char* extension = flags == Tracer::DumpLog ? ".dump" : ".log";
    const std::string name = UniqueName("TracerShutdown");
    std::mt19937 random(row.seed);
    // Enough items per round that at least one was written whole while the log was open, whatever the writers
    // were doing at the open.
    std::uniform_int_distribution<int> itemsPerRound(WriterCount + 1, MaxItemsPerRound);

    Writers writers(row.writes);
    for (int round = 0; round < RoundCount && !HasFailure(); ++round) {
        // Released first, so that the open, too, comes while they write.
        writers.Release();
        Tracer::Initialize(name.c_str(), 5, flags);
        if (row.rotationLimit > 0)
            Tracer::SetRotationLimit(row.rotationLimit);
        const int64_t target = writers.Written() + itemsPerRound(random);
        EXPECT_TRUE(SleepUntil([&] { return writers.Written() >= target; }, WaitLimitMs)) << "round " << round;
        Tracer::Uninitialize(flags);
        writers.Hold();

        size_t records = 0;
        for (const std::string part : { "", "_part1", "_part2" }) {
            const std::string path = Tracer::GetLogFilePath(name + part + extension);
            if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
                std::fclose(file);
                records += CountWholeRecords(path);
                std::remove(path.c_str());
            }
        }
        EXPECT_GT(records, 0u) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TracerShutdownTest,
    ::testing::Values(ShutdownRow { "Lines", Writes::Lines, 0, 11u }, ShutdownRow { "TextDumps", Writes::TextDumps, 0, 12u },
        ShutdownRow { "Exchanges", Writes::Exchanges, 0, 13u }, ShutdownRow { "LinesRotating", Writes::Lines, 700, 14u },
        ShutdownRow { "TextDumpsRotating", Writes::TextDumps, 900, 15u },
        ShutdownRow { "ExchangesRotating", Writes::Exchanges, 900, 16u }),
    [](const ::testing::TestParamInfo<ShutdownRow>& info) { return std::string(info.param.name); });

} // namespace
