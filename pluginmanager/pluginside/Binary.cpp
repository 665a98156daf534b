/*
 * Wraps the host's table for a stored file; a missing table, entry or stream becomes an exception
 * when a stream is opened.
 */
#include "pluginmanager/pluginside/Binary.h"

#include <stdexcept>

namespace PluginManager {

Binary::Binary(BinaryCallbacks* table)
    : INode(table ? &table->Node : nullptr)
{
}

BinaryCallbacks* Binary::GetCallbacks() const
{
    // Undoes the constructor's step to &table->Node, which works only while Node is the first
    // member.
    return reinterpret_cast<BinaryCallbacks*>(table_);
}

INStream* Binary::OpenStream(int32_t mode)
{
    BinaryCallbacks* table = GetCallbacks();
    INStream* stream = table && table->OpenStream ? table->OpenStream(table->Node.UserData, mode) : nullptr;
    if (!stream)
        throw std::runtime_error("Can't open stream");
    return stream;
}

INStream* Binary::GetWriteStream(int32_t mode)
{
    return OpenStream(mode);
}

INStream* Binary::GetReadStream(int32_t)
{
    // Mode 0 neither erases nor appends.
    return OpenStream(0);
}

void Binary::Accept(INodeVisitor& visitor)
{
    visitor.VisitBinary(*this);
}

} // namespace PluginManager
