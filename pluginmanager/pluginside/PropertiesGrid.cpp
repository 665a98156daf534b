/*
 * Keeps the pairs in a vector and finds a name by searching from the front, so each lookup takes
 * time in proportion to the number of rows.
 */
#include "pluginmanager/pluginside/PropertiesGrid.h"

#include <algorithm>

namespace PluginManager {

namespace {

    // Templated on the iterator to serve both const and non-const callers; names must match
    // exactly, including case.
    template <typename Iterator> Iterator FindRow(Iterator first, Iterator last, const std::u16string& name)
    {
        return std::find_if(first, last, [&name](const PropertiesGrid::Row& row) { return row.name == name; });
    }

} // namespace

PropertiesGrid::~PropertiesGrid() = default;

void PropertiesGrid::AddProperty(const Row& row)
{
    rows_.push_back(row);
}

void PropertiesGrid::SetProperty(const std::u16string& name, const std::u16string& value)
{
    auto row = FindRow(rows_.begin(), rows_.end(), name);
    if (row == rows_.end()) {
        rows_.push_back(Row { name, value });
    } else {
        // Later rows of the same name keep their old values.
        row->value = value;
    }
}

std::u16string PropertiesGrid::GetProperty(const std::u16string& name) const
{
    auto row = FindRow(rows_.begin(), rows_.end(), name);
    // A missing name and a stored empty value look the same to the caller.
    return row == rows_.end() ? std::u16string() : row->value;
}

std::vector<PropertiesGrid::Row>& PropertiesGrid::GetRows()
{
    // Callers can edit the rows in place; appending may invalidate references into them.
    return rows_;
}

const std::vector<PropertiesGrid::Row>& PropertiesGrid::GetRows() const
{
    return rows_;
}

void PropertiesGrid::Clear()
{
    rows_.clear();
}

const PropertiesGrid::Row& PropertiesGrid::GetCaptions()
{
    static const Row captions { u"Name", u"Value" };
    return captions;
}

} // namespace PluginManager
