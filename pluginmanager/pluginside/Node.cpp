/*
 * Turns the host's table of C-style entries into methods that return values or throw. Most methods
 * fetch their entry with Require, call it with the table's UserData and pass the result to
 * CheckResult, where 0 is a failure. Names and properties come back through a receiver function,
 * which fills a callback object on the caller's stack. GetParent, HasParent and Remove differ: a
 * missing table or entry gives them a detached folder or false, not an exception.
 */
#include "pluginmanager/pluginside/Node.h"

#include "pluginmanager/pluginside/Folder.h"

#include <stdexcept>
#include <vector>

namespace PluginManager {

namespace {

    int32_t ReceiveName(void*, void* context, const char16_t* name)
    {
        // The context must be the very GetNameCallback that GetName passed in, as the cast from
        // void* checks nothing. A null name is stored as an empty one.
        static_cast<GetNameCallback*>(context)->name = name ? name : u"";
        return 1;
    }

    int32_t ReceiveProperties(void*, void* context, const PropertyData* items, int32_t count)
    {
        PropertiesGrid& properties = static_cast<GetPropertiesCallback*>(context)->properties;
        // Rows are appended, so a host that calls the receiver several times in one request adds
        // to the same list.
        for (int32_t i = 0; items && i < count; ++i)
            properties.AddProperty({ items[i].name ? items[i].name : u"", items[i].value ? items[i].value : u"" });
        return 1;
    }

    // One record per row, pointing into the caller's grid, which outlives the call.
    std::vector<PropertyData> PropertyRecords(const PropertiesGrid& properties)
    {
        std::vector<PropertyData> records;
        records.reserve(properties.GetRows().size());
        for (const auto& row : properties.GetRows())
            records.push_back({ row.name.c_str(), row.value.c_str() });
        return records;
    }

    void CheckResult(int32_t result, const char* failureText)
    {
        if (result == 0)
            throw std::runtime_error(failureText);
    }

} // namespace

INodeVisitor::~INodeVisitor() = default;
GetNameCallback::~GetNameCallback() = default;
GetPropertiesCallback::~GetPropertiesCallback() = default;

INode::INode(INodeCallbacks* table)
    : table_(table)
{
}

template <typename Entry> Entry INode::Require(Entry INodeCallbacks::*entry, const char* failureText) const
{
    // The table is tested first, since reading an entry through a null table would be undefined.
    if (!table_ || !(table_->*entry))
        throw std::runtime_error(failureText);
    return table_->*entry;
}

std::u16string INode::GetName() const
{
    const char* failure = "Can't get name";
    GetNameCallback callback;
    // From C++17 on, the called expression is evaluated before its arguments, so Require throws
    // for a detached node before table_->UserData is read. The name is copied out after the entry
    // returns, so the receiver has to have run by then.
    CheckResult(Require(&INodeCallbacks::GetName, failure)(table_->UserData, &callback, ReceiveName), failure);
    return callback.name;
}

int32_t INode::SetName(const std::u16string& name)
{
    const char* failure = "Can't set name";
    const int32_t result = Require(&INodeCallbacks::SetName, failure)(table_->UserData, name.c_str());
    CheckResult(result, failure);
    return result;
}

int32_t INode::GetType() const
{
    const char* failure = "Can't get type";
    int32_t type = 0;
    CheckResult(Require(&INodeCallbacks::GetType, failure)(table_->UserData, &type), failure);
    return type;
}

int32_t INode::SetType(int32_t type)
{
    const char* failure = "Can't set type";
    const int32_t result = Require(&INodeCallbacks::SetType, failure)(table_->UserData, type);
    CheckResult(result, failure);
    return result;
}

PropertiesGrid INode::GetProperties() const
{
    const char* failure = "Can't get properties";
    GetPropertiesCallback callback;
    CheckResult(Require(&INodeCallbacks::GetProperties, failure)(table_->UserData, &callback, ReceiveProperties), failure);
    return callback.properties;
}

void INode::SetProperties(const PropertiesGrid& properties)
{
    const char* failure = "Can't set properties";
    // Fetched first, so a detached node throws before the records are built and before table_ is
    // dereferenced below.
    const auto entry = Require(&INodeCallbacks::SetProperties, failure);
    const std::vector<PropertyData> records = PropertyRecords(properties);
    CheckResult(entry(table_->UserData, records.data(), static_cast<int32_t>(records.size())), failure);
}

void INode::UpdateProperties(const PropertiesGrid& properties)
{
    // Differs from SetProperties only in the entry called and the failure text; how the rows are
    // merged is up to the host.
    const char* failure = "Can't Update properties";
    const auto entry = Require(&INodeCallbacks::UpdateProperties, failure);
    const std::vector<PropertyData> records = PropertyRecords(properties);
    CheckResult(entry(table_->UserData, records.data(), static_cast<int32_t>(records.size())), failure);
}

InternalInfo INode::GetInternalInfo() const
{
    const char* failure = "Can't get internal info";
    InternalInfo info;
    CheckResult(Require(&INodeCallbacks::GetInternalInfo, failure)(table_->UserData, &info), failure);
    return info;
}

void INode::SetInternalInfo(const InternalInfo& info)
{
    const char* failure = "Can't set internal info";
    CheckResult(Require(&INodeCallbacks::SetInternalInfo, failure)(table_->UserData, info), failure);
}

Folder INode::GetParent() const
{
    FolderCallbacks* parent = nullptr;
    // The result is ignored: if the host writes no parent, the pointer stays null and the folder
    // returned is detached.
    if (table_ && table_->GetParent)
        table_->GetParent(table_->UserData, &parent);
    return Folder(parent);
}

bool INode::HasParent() const
{
    return table_ && table_->HasParent && table_->HasParent(table_->UserData) != 0;
}

bool INode::Remove()
{
    if (!table_ || !table_->Remove)
        return false;
    const bool removed = table_->Remove(table_->UserData) != 0;
    // Only this handle is cleared. Copies made earlier keep their pointer to the table and must
    // not be used after a removal. When the host refuses, the handle stays attached.
    if (removed)
        table_ = nullptr;
    return removed;
}

} // namespace PluginManager
