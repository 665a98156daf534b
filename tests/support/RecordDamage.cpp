#include "tests/support/RecordDamage.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>

int DamageRecords(const QString& caseFile, int relationId)
{
    constexpr int PageSize = 16384;
    constexpr char DataPage = 5;
    constexpr int RelationOffset = 20;
    constexpr int CountOffset = 22;
    constexpr int SlotsOffset = 24;
    constexpr int RecordDataOffset = 13;
    QFile file(caseFile);
    if (!file.open(QIODevice::ReadWrite))
        return 0;
    QByteArray bytes = file.readAll();
    const auto number = [&](int at) {
        return static_cast<int>(static_cast<uint8_t>(bytes[at])) | static_cast<int>(static_cast<uint8_t>(bytes[at + 1])) << 8;
    };
    int damaged = 0;
    for (int page = 0; page + PageSize <= bytes.size(); page += PageSize) {
        if (bytes[page] != DataPage || number(page + RelationOffset) != relationId)
            continue;
        for (int slot = 0; slot < number(page + CountOffset); ++slot) {
            const int offset = number(page + SlotsOffset + slot * 4);
            const int length = number(page + SlotsOffset + slot * 4 + 2);
            if (offset == 0 || length <= RecordDataOffset)
                continue;
            for (int at = RecordDataOffset; at < length; ++at)
                bytes[page + offset + at] = static_cast<char>(0x80);
            ++damaged;
        }
    }
    file.seek(0);
    file.write(bytes);
    return damaged;
}
