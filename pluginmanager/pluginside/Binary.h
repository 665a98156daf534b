#pragma once

#include "pluginmanager/pluginside/Node.h"

namespace PluginManager {

// A stored file of the evidence tree, written and read through the host's stream.
class Binary final : public INode {
public:
    explicit Binary(BinaryCallbacks* table = nullptr);
    Binary(const Binary&) = default;
    Binary& operator=(const Binary&) = default;
    ~Binary() = default;

    // mode 2 erases what is stored, any other non-zero mode appends. "Can't open stream" when the host
    // gives no stream.
    INStream* GetWriteStream(int32_t mode);
    // value is the plug-in's own; the host does not read it.
    INStream* GetReadStream(int32_t value);

    BinaryCallbacks* GetCallbacks() const;
    void Accept(INodeVisitor& visitor) override;

private:
    INStream* OpenStream(int32_t mode);
};

} // namespace PluginManager
