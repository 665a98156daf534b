#include "model/CaseFileCheck.h"

#include "platform/tracing/Tracer.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace Model {

namespace {

    // The engine's on-disk layout (version 12.0, little-endian): every page begins with its type and flags.
    constexpr char HeaderPageType = 1;
    constexpr char PointerPageType = 4;
    constexpr char DataPageType = 5;
    constexpr char IndexRootPageType = 6;
    constexpr int PageTypeOffset = 0;

    // The header page: the page size, the on-disk version and the first pointer page of the page list itself.
    constexpr int HeaderPageSizeOffset = 16;
    constexpr int HeaderVersionOffset = 18;
    constexpr int HeaderPageListOffset = 20;
    constexpr int HeaderMinorVersionOffset = 64;
    constexpr int HeaderLength = 66;
    constexpr uint16_t Version12 = 0x800C;

    // A pointer page: its place among its table's pointer pages, the next one, and the data pages it lists.
    constexpr int PointerSequenceOffset = 16;
    constexpr int PointerNextOffset = 20;
    constexpr int PointerCountOffset = 24;
    constexpr int PointerRelationOffset = 26;
    constexpr int PointerSlotsOffset = 32;

    // An index root page: its table.
    constexpr int IndexRootRelationOffset = 16;

    // A data page: its table, then a line (offset, length) for each record.
    constexpr int DataRelationOffset = 20;
    constexpr int DataCountOffset = 22;
    constexpr int DataLinesOffset = 24;
    constexpr int DataLineSize = 4;

    // A record: transaction, back version (page, line), flags and format, then the compressed fields.
    constexpr int RecordTransactionOffset = 0;
    constexpr int RecordBackPageOffset = 4;
    constexpr int RecordFlagsOffset = 10;
    constexpr int RecordFormatOffset = 12;
    constexpr int RecordHeaderSize = 13;
    constexpr uint16_t RecordDeleted = 1;
    constexpr uint16_t RecordFragment = 4;
    constexpr uint16_t RecordIncomplete = 8;
    // An older version, the tail of a fragmented record, or a blob: none is a row of a table.
    constexpr uint16_t RecordNotARow = 2 | RecordFragment | 16;
    // A record that continues elsewhere has a longer header: after the format, the page and line of its next piece.
    constexpr int FragmentPageOffset = 16;
    constexpr int FragmentLineOffset = 20;
    constexpr int FragmentedHeaderSize = 22;
    constexpr int MaxFragments = 64;

    // The page list's record: null flags, then page number, table, sequence and page type, each at its alignment.
    constexpr int RowSize = 18;
    constexpr char RowNullFlags = 0x0F;
    constexpr int RowPageOffset = 4;
    constexpr int RowRelationOffset = 8;
    constexpr int RowSequenceOffset = 12;
    constexpr int RowTypeOffset = 16;

    // The page list is the table with the identifier 0, the list of tables (RDB$RELATIONS) the one with 6.
    constexpr uint16_t PageListRelation = 0;
    constexpr uint16_t RelationListRelation = 6;

    // A record of the list of tables, expanded: null flags, then the fields at their alignments, among them the
    // table's identifier and its name (31 bytes, padded with blanks).
    constexpr int RelationRowSize = 450;
    constexpr int RelationIdOffset = 32;
    constexpr int RelationNameOffset = 42;
    constexpr int RelationNameLength = 31;
    // The name is the ninth field: its null flag is bit 0 of the second byte.
    constexpr int RelationNameNullByte = 1;
    constexpr char RelationNameNullBit = 0x01;

    // The tables every case has held since the oldest schema the program opens.
    const char* const CaseTables[] = { "KRITEMS", "GRIDS", "COLUMNS", "ROWS", "CELLS", "DATAS", "PROPERTIES", "BINARIES",
        "INTERNALINFO", "BOOKMARKS", "CASEINFO", "HASH", "VERSION" };

    // The header's flags: a database the engine keeps read-only.
    constexpr int HeaderFlagsOffset = 42;
    constexpr uint16_t HeaderReadOnlyFlag = 0x20;

    template <typename T> T Read(const QByteArray& bytes, int offset)
    {
        return qFromLittleEndian<T>(bytes.constData() + offset);
    }

    class CaseFileReader {
    public:
        explicit CaseFileReader(const QString& path)
            : path_(path)
        {
        }

        // Whether the file begins with a database's header page, of any on-disk version: its type and a page size
        // the engine knows.
        bool BeginsWithHeaderPage()
        {
            if (!OpenRegularFile())
                return false;
            constexpr int PageSizeEnd = HeaderPageSizeOffset + static_cast<int>(sizeof(uint16_t));
            const QByteArray header = file_.read(PageSizeEnd);
            if (header.size() != PageSizeEnd || header[PageTypeOffset] != HeaderPageType)
                return false;
            const uint16_t pageSize = Read<uint16_t>(header, HeaderPageSizeOffset);
            return pageSize >= 1024 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0;
        }

        // Reads the header page; false when the file is no case of the version this reading knows.
        bool Start()
        {
            if (!OpenRegularFile())
                return false;
            const QByteArray header = file_.read(HeaderLength);
            if (header.size() != HeaderLength || header[PageTypeOffset] != HeaderPageType
                || Read<uint16_t>(header, HeaderVersionOffset) != Version12
                || Read<uint16_t>(header, HeaderMinorVersionOffset) != 0)
                return false;
            pageSize_ = Read<uint16_t>(header, HeaderPageSizeOffset);
            if (pageSize_ != 4096 && pageSize_ != 8192 && pageSize_ != 16384 && pageSize_ != 32768)
                return false;
            pageList_ = Read<uint32_t>(header, HeaderPageListOffset);
            readOnly_ = (Read<uint16_t>(header, HeaderFlagsOffset) & HeaderReadOnlyFlag) != 0;
            pageCount_ = static_cast<uint64_t>(file_.size()) / static_cast<uint64_t>(pageSize_);
            return true;
        }

        // The page's first bytes; empty when the file does not hold them.
        QByteArray Page(uint32_t page, int length)
        {
            if (page == 0 || page >= pageCount_ || !file_.seek(static_cast<qint64>(page) * pageSize_))
                return {};
            QByteArray bytes = file_.read(length);
            return bytes.size() == length ? bytes : QByteArray();
        }

        QByteArray Page(uint32_t page) { return Page(page, pageSize_); }

        int PageSize() const { return pageSize_; }
        uint32_t PageList() const { return pageList_; }
        bool ReadOnly() const { return readOnly_; }

    private:
        // Never waits: a FIFO is not opened for good, however the path came to lead to one.
        bool OpenRegularFile()
        {
            const int descriptor = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor < 0)
                return false;
            struct stat status { };
            if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)
                && file_.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
                return true;
            ::close(descriptor);
            return false;
        }

        QString path_;
        QFile file_;
        int pageSize_ = 0;
        uint32_t pageList_ = 0;
        uint64_t pageCount_ = 0;
        bool readOnly_ = false;
    };

    // Expands a record's fields onto the end of expanded: a control byte n > 0 copies the n bytes that follow, n < 0
    // repeats the next byte -n times. False when the bytes do not expand within the size.
    bool ExpandInto(const char* data, int length, int size, QByteArray& expanded)
    {
        for (int position = 0; position < length;) {
            const int control = static_cast<signed char>(data[position++]);
            if (control > 0) {
                if (position + control > length || expanded.size() + control > size)
                    return false;
                expanded.append(data + position, control);
                position += control;
            } else if (control < 0) {
                if (position >= length || expanded.size() - control > size)
                    return false;
                expanded.append(-control, data[position++]);
            }
        }
        return true;
    }

    // The record on the line of a data page of the table; empty when the page holds none there.
    QByteArray RecordAt(const QByteArray& page, uint16_t relation, int line)
    {
        if (page.isEmpty() || page[PageTypeOffset] != DataPageType || Read<uint16_t>(page, DataRelationOffset) != relation)
            return {};
        const int lines = Read<uint16_t>(page, DataCountOffset);
        if (line >= lines || DataLinesOffset + lines * DataLineSize > page.size())
            return {};
        const int offset = Read<uint16_t>(page, DataLinesOffset + line * DataLineSize);
        const int length = Read<uint16_t>(page, DataLinesOffset + line * DataLineSize + 2);
        if (length < RecordHeaderSize || offset + length > page.size())
            return {};
        return page.mid(offset, length);
    }

    // The expanded row of a record whose fields continue in fragments (a record larger than the room on its page):
    // each piece holds whole runs of the compressed fields, and a piece that continues says where. Nothing when a piece
    // is not understood.
    std::optional<QByteArray> ExpandFragmented(CaseFileReader& reader, QByteArray record, uint16_t relation, int size)
    {
        QByteArray expanded;
        expanded.reserve(size);
        for (int piece = 0; piece < MaxFragments; ++piece) {
            const uint16_t flags = Read<uint16_t>(record, RecordFlagsOffset);
            const bool continues = (flags & RecordIncomplete) != 0;
            const int header = continues ? FragmentedHeaderSize : RecordHeaderSize;
            if (record.size() < header || !ExpandInto(record.constData() + header, record.size() - header, size, expanded))
                return std::nullopt;
            if (!continues)
                return expanded.size() == size ? std::optional<QByteArray>(expanded) : std::nullopt;
            record = RecordAt(
                reader.Page(Read<uint32_t>(record, FragmentPageOffset)), relation, Read<uint16_t>(record, FragmentLineOffset));
            if (record.isEmpty() || (Read<uint16_t>(record, RecordFlagsOffset) & ~RecordIncomplete) != RecordFragment)
                return std::nullopt;
        }
        return std::nullopt;
    }

    // Calls take with the expanded bytes of each row that a data page of the table holds; false when the page or a
    // record is not understood, or take refuses a row. With engineWritesOnly, only what the engine's own writes leave,
    // final at once, is read: a version that another transaction wrote, or one with an older version behind it, may
    // not be the row the engine sees. Records that continue in fragments are read only through a reader.
    template <typename Take>
    bool ReadDataPage(
        const QByteArray& page, uint16_t relation, int rowSize, bool engineWritesOnly, CaseFileReader* fragments, Take take)
    {
        if (page[PageTypeOffset] != DataPageType || Read<uint16_t>(page, DataRelationOffset) != relation)
            return false;
        const int lines = Read<uint16_t>(page, DataCountOffset);
        if (DataLinesOffset + lines * DataLineSize > page.size())
            return false;
        for (int line = 0; line < lines; ++line) {
            const int offset = Read<uint16_t>(page, DataLinesOffset + line * DataLineSize);
            const int length = Read<uint16_t>(page, DataLinesOffset + line * DataLineSize + 2);
            if (length == 0)
                continue;
            if (length < RecordHeaderSize || offset + length > page.size())
                return false;
            const QByteArray record = page.mid(offset, length);
            const uint16_t flags = Read<uint16_t>(record, RecordFlagsOffset);
            if (flags & RecordNotARow)
                continue;
            const bool otherWriter
                = Read<uint32_t>(record, RecordTransactionOffset) != 0 || Read<uint32_t>(record, RecordBackPageOffset) != 0;
            const uint16_t understood = fragments ? (RecordDeleted | RecordIncomplete) : RecordDeleted;
            if ((engineWritesOnly && otherWriter) || record[RecordFormatOffset] != 0 || (flags & ~understood) != 0)
                return false;
            if (flags & RecordDeleted) {
                if (!engineWritesOnly)
                    return false;
                continue;
            }
            std::optional<QByteArray> row;
            if (flags & RecordIncomplete) {
                row = ExpandFragmented(*fragments, record, relation, rowSize);
            } else {
                QByteArray expanded;
                if (ExpandInto(record.constData() + RecordHeaderSize, length - RecordHeaderSize, rowSize, expanded)
                    && expanded.size() == rowSize)
                    row = expanded;
            }
            if (!row || !take(*row))
                return false;
        }
        return true;
    }

    // Adds the rows of one data page of the page list; false when a record is not understood.
    bool AddRows(const QByteArray& page, std::vector<PageListRow>& rows)
    {
        return ReadDataPage(page, PageListRelation, RowSize, true, nullptr, [&rows](const QByteArray& row) {
            if ((row[0] & RowNullFlags) != 0)
                return false;
            rows.push_back({ Read<uint32_t>(row, RowPageOffset), Read<uint16_t>(row, RowRelationOffset),
                Read<uint32_t>(row, RowSequenceOffset), Read<uint16_t>(row, RowTypeOffset) });
            return true;
        });
    }

    enum class ListReading { Read, NotUnderstood, PointerPageMismatch };

    bool IsPointerPage(const QByteArray& page, uint16_t relation, uint32_t sequence)
    {
        return page[PageTypeOffset] == PointerPageType && Read<uint16_t>(page, PointerRelationOffset) == relation
            && Read<uint32_t>(page, PointerSequenceOffset) == sequence;
    }

    // Follows the page list's own pointer pages from the header page and reads the rows of their data pages.
    ListReading ReadRows(CaseFileReader& reader, std::vector<PageListRow>& rows)
    {
        const int capacity = (reader.PageSize() - PointerSlotsOffset) / 4;
        std::set<uint32_t> seen;
        uint32_t sequence = 0;
        for (uint32_t pointerPage = reader.PageList(); pointerPage != 0; ++sequence) {
            const QByteArray pointer = reader.Page(pointerPage);
            if (pointer.isEmpty() || !seen.insert(pointerPage).second)
                return ListReading::NotUnderstood;
            if (!IsPointerPage(pointer, PageListRelation, sequence)) {
                Tracer::PrintError("The case file's page %u is not the pointer page %u of its page list.", pointerPage, sequence);
                return ListReading::PointerPageMismatch;
            }
            const int count = Read<uint16_t>(pointer, PointerCountOffset);
            if (count > capacity)
                return ListReading::NotUnderstood;
            for (int entry = 0; entry < count; ++entry) {
                const uint32_t dataPage = Read<uint32_t>(pointer, PointerSlotsOffset + entry * 4);
                if (dataPage == 0)
                    continue;
                const QByteArray data = reader.Page(dataPage);
                if (data.isEmpty() || !seen.insert(dataPage).second || !AddRows(data, rows))
                    return ListReading::NotUnderstood;
            }
            pointerPage = Read<uint32_t>(pointer, PointerNextOffset);
        }
        return ListReading::Read;
    }

    // The names of the tables that the list of tables holds, by identifier, from the data pages that its pointer
    // pages, as the page list names them, list. Nothing when a page or a record is not understood.
    std::optional<std::map<uint16_t, QByteArray>> ReadTableNames(CaseFileReader& reader, std::vector<PageListRow> rows)
    {
        rows.erase(
            std::remove_if(rows.begin(), rows.end(),
                [](const PageListRow& row) { return row.relation != RelationListRelation || row.type != PointerPageType; }),
            rows.end());
        std::sort(rows.begin(), rows.end(),
            [](const PageListRow& left, const PageListRow& right) { return left.sequence < right.sequence; });
        if (rows.empty())
            return std::nullopt;
        const int capacity = (reader.PageSize() - PointerSlotsOffset) / 4;
        std::map<uint16_t, QByteArray> names;
        const auto take = [&names](const QByteArray& row) {
            if (row[RelationNameNullByte] & RelationNameNullBit)
                return false;
            QByteArray name = row.mid(RelationNameOffset, RelationNameLength);
            while (name.endsWith(' '))
                name.chop(1);
            return names.emplace(Read<uint16_t>(row, RelationIdOffset), name).second;
        };
        std::set<uint32_t> seen;
        for (const PageListRow& row : rows) {
            const QByteArray pointer = reader.Page(row.page);
            if (pointer.isEmpty() || !IsPointerPage(pointer, RelationListRelation, row.sequence))
                return std::nullopt;
            const int count = Read<uint16_t>(pointer, PointerCountOffset);
            if (count > capacity)
                return std::nullopt;
            for (int entry = 0; entry < count; ++entry) {
                const uint32_t dataPage = Read<uint32_t>(pointer, PointerSlotsOffset + entry * 4);
                if (dataPage == 0)
                    continue;
                const QByteArray data = reader.Page(dataPage);
                if (data.isEmpty() || !seen.insert(dataPage).second
                    || !ReadDataPage(data, RelationListRelation, RelationRowSize, false, &reader, take))
                    return std::nullopt;
            }
        }
        return names;
    }

} // namespace

std::optional<std::vector<PageListRow>> ReadPageList(const QString& casePath)
{
    CaseFileReader reader(casePath);
    std::vector<PageListRow> rows;
    if (!reader.Start() || ReadRows(reader, rows) != ListReading::Read)
        return std::nullopt;
    return rows;
}

bool BeginsWithDatabaseHeader(const QString& casePath)
{
    return CaseFileReader(casePath).BeginsWithHeaderPage();
}

CaseFileVerdict CheckCaseFile(const QString& casePath)
{
    CaseFileReader reader(casePath);
    std::vector<PageListRow> rows;
    if (!reader.Start())
        return CaseFileVerdict::NoneFound;
    switch (ReadRows(reader, rows)) {
    case ListReading::NotUnderstood:
        return CaseFileVerdict::NoneFound;
    case ListReading::PointerPageMismatch:
        return CaseFileVerdict::PointerPageMismatch;
    case ListReading::Read:
        break;
    }
    for (const PageListRow& row : rows) {
        // A page the file does not hold is left to the engine, which reports it.
        if (row.type == PointerPageType) {
            const QByteArray pointer = reader.Page(row.page, PointerSlotsOffset);
            if (!pointer.isEmpty() && !IsPointerPage(pointer, row.relation, row.sequence)) {
                Tracer::PrintError("The case file's page %u is not the pointer page %u of table %u that its page list names.",
                    row.page, row.sequence, static_cast<unsigned>(row.relation));
                return CaseFileVerdict::PointerPageMismatch;
            }
        } else if (row.type == IndexRootPageType) {
            const QByteArray root = reader.Page(row.page, IndexRootRelationOffset + static_cast<int>(sizeof(uint16_t)));
            if (!root.isEmpty()
                && (root[PageTypeOffset] != IndexRootPageType || Read<uint16_t>(root, IndexRootRelationOffset) != row.relation)) {
                Tracer::PrintError("The case file's page %u is not the index root page of table %u that its page list names.",
                    row.page, static_cast<unsigned>(row.relation));
                return CaseFileVerdict::IndexRootMismatch;
            }
        }
    }
    const auto names = ReadTableNames(reader, rows);
    if (!names)
        return CaseFileVerdict::NoneFound;
    // Every table that owns pages has its record in the list of tables; one that has lost it was lost to the engine.
    for (const PageListRow& row : rows) {
        if (row.type == PointerPageType && names->count(row.relation) == 0) {
            Tracer::PrintError("The case file's page list names table %u, which its list of tables does not hold.",
                static_cast<unsigned>(row.relation));
            return CaseFileVerdict::TableListIncomplete;
        }
    }
    for (const char* table : CaseTables) {
        if (std::none_of(names->begin(), names->end(), [table](const auto& entry) { return entry.second == table; })) {
            Tracer::PrintError("The file is a database without the case's table %s: it holds no case.", table);
            return CaseFileVerdict::NotACase;
        }
    }
    return CaseFileVerdict::CaseTables;
}

std::optional<bool> IsReadOnlyDatabase(const QString& path)
{
    CaseFileReader reader(path);
    if (!reader.Start())
        return std::nullopt;
    return reader.ReadOnly();
}

} // namespace Model
