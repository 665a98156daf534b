/*
 * Copies the start of a stream into memory, then seeks back to where the stream stood.
 */
#include "fentrix/StreamHead.h"

#include "pluginmanager/contract/INStream.h"

#include <algorithm>
#include <climits>

namespace Fentrix {

std::vector<unsigned char> ReadStreamHead(PluginManager::INStream& stream, size_t limit)
{
    int64_t position = 0;
    stream.Seek(0, PluginManager::INStream::FromCurrent, &position);
    const int64_t size = stream.GetSize();
    // A size of zero or less gives an empty result; 5000 bytes with a limit of 4096 give 4096.
    const size_t wanted = size > 0 ? std::min<size_t>(limit, static_cast<uint64_t>(size)) : 0;
    std::vector<unsigned char> head(wanted);
    int64_t ignored = 0;
    stream.Seek(0, PluginManager::INStream::FromBegin, &ignored);
    size_t done = 0;
    while (done < head.size()) {
        const auto count = static_cast<int32_t>(std::min<size_t>(head.size() - done, INT32_MAX));
        const int32_t read = stream.Read(head.data() + done, count);
        // A read may deliver less than asked, so the loop goes on until one gives nothing or
        // fails.
        if (read <= 0)
            break;
        done += static_cast<size_t>(read);
    }
    // If 1000 bytes were wanted and 300 came, only those 300 are kept.
    head.resize(done);
    stream.Seek(position, PluginManager::INStream::FromBegin, &ignored);
    return head;
}

} // namespace Fentrix
