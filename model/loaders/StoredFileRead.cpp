/*
 * Opens stored files through one reusable stream and reads them into one reusable buffer, which
 * saves making either anew for each file.
 */
#include "model/loaders/StoredFileRead.h"

#include "model/stream/BinaryDataStream.h"

namespace Model {

BinaryDataStream& OpenForReading(std::unique_ptr<BinaryDataStream>& stream, DatabaseModel* model, int binaryId)
{
    if (stream)
        stream->Initialize(binaryId, BinaryDataStream::ReadMode);
    else
        stream = std::make_unique<BinaryDataStream>(model, binaryId, BinaryDataStream::ReadMode);
    return *stream;
}

int32_t ReadStoredFile(BinaryDataStream& stream, QByteArray& buffer, int32_t size)
{
    // Only ever grows, so the buffer can be longer than the file; callers must go by the returned
    // count.
    if (buffer.size() < size)
        buffer.resize(size);
    return stream.Read(reinterpret_cast<unsigned char*>(buffer.data()), size);
}

} // namespace Model
