#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace Model {

class BinaryDataStream;
class DatabaseModel;

// Points the stream at a stored file for reading: made for the first file, reopened for the next ones.
BinaryDataStream& OpenForReading(std::unique_ptr<BinaryDataStream>& stream, DatabaseModel* model, int binaryId);

// Reads the first size bytes of the stream's file into the buffer, which grows when it is smaller and is
// reused otherwise; the number of bytes read.
int32_t ReadStoredFile(BinaryDataStream& stream, QByteArray& buffer, int32_t size);

} // namespace Model
