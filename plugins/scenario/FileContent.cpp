/*
 * Serves a file's bytes in pieces from a file held open for the object's life, with the size taken
 * once at opening.
 */
#include "plugins/scenario/FileContent.h"

#include <stdexcept>

namespace Scenario {

FileContent::FileContent(const QString& path)
    : file_(path)
    , size_(0)
{
    if (!file_.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + path.toStdString() + ": " + file_.errorString().toStdString());
    size_ = static_cast<uint64_t>(file_.size());
}

size_t FileContent::Read(uint8_t* out, size_t capacity)
{
    const qint64 count = file_.read(reinterpret_cast<char*>(out), static_cast<qint64>(capacity));
    // QFile reports a failed read as -1, which must not reach the cast to size_t; 0 is the end.
    if (count < 0)
        throw std::runtime_error("cannot read " + file_.fileName().toStdString() + ": " + file_.errorString().toStdString());
    return static_cast<size_t>(count);
}

} // namespace Scenario
