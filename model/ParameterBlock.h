#pragma once

#include <QByteArray>

#include <ibase.h>

#include <string>

namespace Model {

// A database parameter block for direct isc_attach_database calls: the version byte, then items of a code,
// a length byte and the bytes. Four items of at most 255 bytes each always fit the engine's limit of 1,024.
class ParameterBlock {
public:
    ParameterBlock() { bytes_.push_back(static_cast<char>(isc_dpb_version1)); }

    void Add(char code, const QByteArray& value)
    {
        const QByteArray item = value.left(MaximumItemLength);
        bytes_.push_back(code);
        bytes_.push_back(static_cast<char>(item.size()));
        bytes_.append(item.constData(), static_cast<size_t>(item.size()));
    }

    const char* Data() const { return bytes_.data(); }
    short Size() const { return static_cast<short>(bytes_.size()); }

private:
    static constexpr int MaximumItemLength = 255;
    std::string bytes_;
};

} // namespace Model
