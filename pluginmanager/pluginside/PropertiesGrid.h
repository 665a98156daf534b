#pragma once

#include <string>
#include <vector>

namespace PluginManager {

// The (name, value) text pairs that are the properties of a node of the evidence tree, in insertion
// order. Names need not be unique; lookups find the first row with a name.
class PropertiesGrid {
public:
    struct Row {
        std::u16string name;
        std::u16string value;
    };

    PropertiesGrid() = default;
    PropertiesGrid(const PropertiesGrid&) = default;
    PropertiesGrid& operator=(const PropertiesGrid&) = default;
    virtual ~PropertiesGrid();

    // Appends, also when the name is already present.
    void AddProperty(const Row& row);
    // Overwrites the first row with that name, or appends one.
    void SetProperty(const std::u16string& name, const std::u16string& value);
    // The value of the first row with that name; empty when there is none.
    std::u16string GetProperty(const std::u16string& name) const;
    std::vector<Row>& GetRows();
    const std::vector<Row>& GetRows() const;
    void Clear();

    // ("Name", "Value"), shared by all grids.
    static const Row& GetCaptions();

private:
    std::vector<Row> rows_;
};

} // namespace PluginManager
