/*
 * Damages a table's records directly in the database file's bytes, either all of them or one bit
 * of one. Both entry points read the whole file, let RecordsOf find the records by walking pages
 * and their line slots, change the bytes in memory and write everything back. The bytes before
 * RecordDataOffset in each record stay intact, as do the page headers and slots.
 */
#include "tests/support/RecordDamage.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int PageSize = 16384;
constexpr char DataPage = 5;
constexpr int RelationOffset = 20;
constexpr int CountOffset = 22;
constexpr int SlotsOffset = 24;
constexpr int RecordDataOffset = 13;

// A record with data on a table's data page: where it starts in the file and its length.
struct RecordPlace {
    // The page is a page number, while start is a byte position in the whole file.
    int page;
    int line;
    int start;
    int length;
};

std::vector<RecordPlace> RecordsOf(const QByteArray& bytes, int relationId)
{
    const auto number = [&](int at) {
        // Little-endian; the cast to uint8_t keeps bytes from 0x80 up from turning negative. 0x34
        // 0x12 reads as 4660.
        return static_cast<int>(static_cast<uint8_t>(bytes[at])) | static_cast<int>(static_cast<uint8_t>(bytes[at + 1])) << 8;
    };
    std::vector<RecordPlace> records;
    for (int page = 0; page + PageSize <= bytes.size(); page += PageSize) {
        if (bytes[page] != DataPage || number(page + RelationOffset) != relationId)
            continue;
        for (int line = 0; line < number(page + CountOffset); ++line) {
            const int offset = number(page + SlotsOffset + line * 4);
            const int length = number(page + SlotsOffset + line * 4 + 2);
            // Skips empty slots, records with nothing past their header, and slots that would run
            // over the page's end. Later code relies on the length being above RecordDataOffset.
            if (offset == 0 || length <= RecordDataOffset || offset + length > PageSize)
                continue;
            records.push_back({ page / PageSize, line, page + offset, length });
        }
    }
    return records;
}

bool WriteAll(QFile& file, const QByteArray& bytes)
{
    // readAll left the position at the end; without the seek a second copy would be appended.
    return file.seek(0) && file.write(bytes) == bytes.size();
}

} // namespace

int DamageRecords(const QString& caseFile, int relationId)
{
    QFile file(caseFile);
    if (!file.open(QIODevice::ReadWrite))
        return 0;
    QByteArray bytes = file.readAll();
    const std::vector<RecordPlace> records = RecordsOf(bytes, relationId);
    for (const RecordPlace& record : records) {
        for (int at = RecordDataOffset; at < record.length; ++at)
            bytes[record.start + at] = static_cast<char>(0x80);
    }
    return WriteAll(file, bytes) ? static_cast<int>(records.size()) : 0;
}

bool FlipRecordBit(const QString& caseFile, int relationId, unsigned seed, FlippedBit* flipped)
{
    QFile file(caseFile);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const std::vector<RecordPlace> records = RecordsOf(bytes, relationId);
    if (records.empty())
        return false;
    // The draws come in a fixed order, record, byte, bit; changing it changes what a given seed
    // hits.
    std::mt19937 random(seed);
    const RecordPlace& record = records[random() % records.size()];
    // A record of 40 bytes has 27 past its header, so the byte falls between 13 and 39.
    const int byte = RecordDataOffset + static_cast<int>(random() % static_cast<unsigned>(record.length - RecordDataOffset));
    const int bit = static_cast<int>(random() % 8);
    bytes[record.start + byte] = static_cast<char>(bytes[record.start + byte] ^ (1 << bit));
    if (flipped)
        *flipped = { record.page, record.line, byte, bit };
    return WriteAll(file, bytes);
}
