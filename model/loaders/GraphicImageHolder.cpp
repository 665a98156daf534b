/*
 * Appends a stored picture's bytes to the caller's array, unless the picture exceeds the holder's
 * size limit.
 */
#include "model/loaders/GraphicImageHolder.h"

#include "model/loaders/StoredFileRead.h"
#include "model/stream/BinaryDataStream.h"

#include <stdexcept>

Controls::ImageHolder::~ImageHolder() = default;

void GraphicImageHolder::SetModel(Model::DatabaseModel* model)
{
    model_ = model;
}

void GraphicImageHolder::Load(int binaryId, QByteArray* out)
{
    if (!model_)
        throw std::runtime_error("Model was not set.");
    Model::BinaryDataStream stream(model_, binaryId, Model::BinaryDataStream::ReadMode);
    const int64_t size = stream.GetSize();
    if (size > fullSizeLimit_ || !out)
        return;
    // The read overwrites its buffer from the start, so it gets its own; out keeps what it held.
    QByteArray buffer;
    const int32_t read = Model::ReadStoredFile(stream, buffer, static_cast<int32_t>(size));
    if (read > 0)
        out->append(buffer.constData(), read);
}
