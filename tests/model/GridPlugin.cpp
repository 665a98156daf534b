/*
 * Drives a grid's callback table through its C-style entries and turns failed results into
 * exceptions. Writers lay the caller's strings and bytes out as flat records that point into the
 * caller's memory for one call. Readers copy the returned records into owned values and then
 * delete the array, so nothing they return points into host memory.
 */
#include "tests/model/GridPlugin.h"

#include <cstring>
#include <stdexcept>

namespace GridPlugin {

namespace {

    void Check(int32_t result, const char* entry)
    {
        // These entries report success as 1, unlike CreateGrid, where 0 is success.
        if (result != 1)
            throw std::runtime_error(std::string(entry) + " failed");
    }

} // namespace

Cell Text(const std::u16string& text)
{
    // The units with their terminating NUL.
    const auto* units = reinterpret_cast<const uint8_t*>(text.c_str());
    // The size is in bytes: "Ann" is 3 units plus the NUL, so 8 bytes.
    return { 1, std::vector<uint8_t>(units, units + (text.size() + 1) * sizeof(char16_t)) };
}

Cell Int(int32_t value)
{
    std::vector<uint8_t> bytes(sizeof(value));
    std::memcpy(bytes.data(), &value, sizeof(value));
    return { 6, bytes };
}

PluginManager::GridCallbacks* CreateGrid(PluginManager::FolderCallbacks* folder, const std::u16string& name)
{
    PluginManager::GridCallbacks* grid = nullptr;
    if (folder->CreateGrid(folder->Node.UserData, name.c_str(), &grid) != 0 || !grid)
        throw std::runtime_error("CreateGrid failed");
    return grid;
}

void SetCaptions(PluginManager::GridCallbacks* grid, const std::vector<std::u16string>& captions)
{
    // Each record borrows its caption's buffer, so captions must outlive the call; "Name" gets
    // size 10, its terminator included.
    std::vector<PluginManager::CaptionData> records;
    for (const auto& caption : captions)
        records.push_back({ 1, caption.c_str(), static_cast<int32_t>((caption.size() + 1) * 2) });
    Check(grid->SetCaptions(grid->Node.UserData, records.data(), static_cast<int32_t>(records.size())), "SetCaptions");
}

void AddRow(PluginManager::GridCallbacks* grid, const Row& row, int rowIndex)
{
    std::vector<PluginManager::CellData> records;
    for (const auto& cell : row)
        records.push_back({ cell.type, cell.bytes.data(), static_cast<int32_t>(cell.bytes.size()) });
    Check(grid->AddRow(grid->Node.UserData, records.data(), static_cast<int32_t>(records.size()), rowIndex), "AddRow");
}

void EndRows(PluginManager::GridCallbacks* grid)
{
    Check(grid->EndRows(grid->Node.UserData), "EndRows");
}

std::vector<ReadCell> GetRow(PluginManager::GridCallbacks* grid, int rowIndex)
{
    PluginManager::CellData* records = nullptr;
    int32_t count = -1;
    Check(grid->GetRow(grid->Node.UserData, &records, &count, rowIndex), "GetRow");
    std::vector<ReadCell> cells;
    for (int32_t index = 0; index < count; ++index) {
        const auto& record = records[index];
        // Presence is judged by the pointer, not the size, so an empty value with a pointer still
        // counts as data.
        ReadCell cell { record.data != nullptr, {}, record.type, {} };
        if (cell.hasData) {
            const auto* bytes = static_cast<const uint8_t*>(record.data);
            cell.bytes.assign(bytes, bytes + record.size);
        }
        if (record.type >= 1 && record.type <= 3) {
            // Units are joined low byte first: 41 00 6E 00 gives "An". An odd last byte is
            // ignored, and text without a terminator ends with its bytes.
            for (size_t unit = 0; unit + 1 < cell.bytes.size(); unit += 2) {
                const auto character = static_cast<char16_t>(cell.bytes[unit] | cell.bytes[unit + 1] << 8);
                if (character == u'\0')
                    break;
                cell.text.push_back(character);
            }
        }
        cells.push_back(std::move(cell));
    }
    // The cells hold copies by now, so the array can go.
    delete[] records;
    return cells;
}

std::u16string TextOf(const ReadCell& cell)
{
    // The argument only selects the integer's type; bytes of another length, such as 3 for tag 6,
    // give an empty text.
    const auto number = [&cell](auto value) {
        if (cell.bytes.size() != sizeof(value))
            return std::u16string();
        std::memcpy(&value, cell.bytes.data(), sizeof(value));
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    };
    switch (cell.type) {
    case 6:
        return number(int32_t {});
    case 11:
        return number(int64_t {});
    default:
        return cell.text;
    }
}

int GetRowCount(PluginManager::GridCallbacks* grid)
{
    int32_t rows = -1;
    // The entry takes a pointer to a pointer, and the count must be written through it into rows,
    // which is what gets returned.
    int32_t* pointer = &rows;
    Check(grid->GetRowCount(grid->Node.UserData, &pointer), "GetRowCount");
    return rows;
}

std::vector<std::u16string> GetCaptions(PluginManager::GridCallbacks* grid)
{
    PluginManager::CaptionData* records = nullptr;
    int32_t count = -1;
    Check(grid->GetCaptions(grid->Node.UserData, &records, &count), "GetCaptions");
    std::vector<std::u16string> captions;
    for (int32_t index = 0; index < count; ++index) {
        if (records[index].type != 1 || !records[index].data)
            throw std::runtime_error("GetCaptions handed out a record without its text");
        // Copies up to the NUL; the record's size is not consulted.
        captions.emplace_back(records[index].data);
    }
    delete[] records;
    return captions;
}

} // namespace GridPlugin
