/*
 * Learns the size by seeking to the end, then seeks back and reads the wanted bytes in one call.
 */
#include "model/stream/ReadStreamData.h"

#include "pluginmanager/contract/INStream.h"

#include <algorithm>

namespace Utils {

QByteArray ReadStreamData(PluginManager::INStream& stream, int maxBytes, int64_t* size)
{
    int64_t end = 0;
    stream.Seek(0, PluginManager::INStream::FromEnd, &end);
    if (size)
        *size = std::max<int64_t>(end, 0);
    // A negative maxBytes counts as 0. With maxBytes 4096, an end of 5000 gives 4096 and an end of
    // 100 gives 100.
    const int wanted = static_cast<int>(std::clamp<int64_t>(end, 0, std::max(maxBytes, 0)));
    if (wanted == 0)
        return QByteArray();
    int64_t start = 0;
    stream.Seek(0, PluginManager::INStream::FromBegin, &start);
    QByteArray data(wanted, Qt::Uninitialized);
    const int32_t read = stream.Read(reinterpret_cast<unsigned char*>(data.data()), wanted);
    // Cuts off the uninitialized tail after a short read.
    data.resize(read > 0 ? read : 0);
    return data;
}

} // namespace Utils
