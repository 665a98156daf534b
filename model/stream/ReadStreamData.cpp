#include "model/stream/ReadStreamData.h"

#include "platform/tracing/Tracer.h"
#include "pluginmanager/contract/INStream.h"

#include <climits>
#include <stdexcept>

namespace Utils {

namespace {

    // An array's size is an int, and its header and terminator need room of their own.
    constexpr int64_t MaxArrayBytes = INT_MAX - 64;

} // namespace

QByteArray ReadStreamData(PluginManager::INStream& stream)
{
    int64_t size = 0;
    stream.Seek(0, PluginManager::INStream::FromEnd, &size);
    if (size <= 0)
        return QByteArray();
    if (size > MaxArrayBytes) {
        Tracer::PrintError(
            "ReadStreamData: a stored file of %lld bytes is too large to read at once.", static_cast<long long>(size));
        throw std::runtime_error("Stored file is too large to read at once.");
    }
    int64_t start = 0;
    stream.Seek(0, PluginManager::INStream::FromBegin, &start);
    QByteArray data(static_cast<int>(size), Qt::Uninitialized);
    const int32_t read = stream.Read(reinterpret_cast<unsigned char*>(data.data()), static_cast<int32_t>(size));
    data.resize(read > 0 ? read : 0);
    return data;
}

} // namespace Utils
