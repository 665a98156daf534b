#pragma once

#include "pluginmanager/contract/InternalInfo.h"
#include "pluginmanager/contract/NodeCallbacks.h"
#include "pluginmanager/pluginside/PropertiesGrid.h"

#include <cstdint>
#include <string>

namespace PluginManager {

class Binary;
class Folder;
class Grid;

// Lets plug-in code act on a node by its kind.
class INodeVisitor {
public:
    virtual ~INodeVisitor();
    virtual void VisitFolder(Folder& folder) = 0;
    virtual void VisitBinary(Binary& binary) = 0;
    virtual void VisitGrid(Grid& grid) = 0;
};

// The context of a name request: the host's name receiver stores the name here.
class GetNameCallback {
public:
    virtual ~GetNameCallback();
    std::u16string name;
};

// The context of a properties request: the host's properties receiver appends the rows here.
class GetPropertiesCallback {
public:
    virtual ~GetPropertiesCallback();
    PropertiesGrid properties;
};

// A plug-in's handle on one node of the case's evidence tree: a small value over the node's table, valid
// while the host keeps the table (until the case closes or a new root node is made). Every entry that
// fails becomes a std::runtime_error; what the host's entries throw passes unchanged. A node without a
// table (detached, or the parent of the root) fails every operation without calling anything.
class INode {
public:
    explicit INode(INodeCallbacks* table);
    INode(const INode&) = default;
    INode& operator=(const INode&) = default;

    // "Can't get name"
    virtual std::u16string GetName() const;
    // "Can't set name"
    virtual int32_t SetName(const std::u16string& name);
    // "Can't get type"
    virtual int32_t GetType() const;
    // "Can't set type"
    virtual int32_t SetType(int32_t type);
    // "Can't get properties"
    virtual PropertiesGrid GetProperties() const;
    // "Can't set properties"
    virtual void SetProperties(const PropertiesGrid& properties);
    // "Can't Update properties"
    virtual void UpdateProperties(const PropertiesGrid& properties);
    // "Can't get internal info"
    virtual InternalInfo GetInternalInfo() const;
    // "Can't set internal info"
    virtual void SetInternalInfo(const InternalInfo& info);
    // The parent folder with an empty path; a folder without a table when the node has no parent.
    virtual Folder GetParent() const;
    virtual bool HasParent() const;
    // Removes the node with everything under it from the case; the object is then detached.
    virtual bool Remove();
    virtual void Accept(INodeVisitor& visitor) = 0;

    INodeCallbacks* GetNodeCallbacks() const { return table_; }

protected:
    // Nodes are values of their own kind, never deleted through this base.
    ~INode() = default;

    // The table's entry, or failureText thrown when the node has no table or the host no such entry.
    template <typename Entry> Entry Require(Entry INodeCallbacks::*entry, const char* failureText) const;

    INodeCallbacks* table_;
};

} // namespace PluginManager
