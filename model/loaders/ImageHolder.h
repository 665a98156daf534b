#pragma once

#include <QByteArray>

namespace Controls {

// Where the graphics views get a picture's bytes from.
class ImageHolder {
public:
    virtual ~ImageHolder();
    // Appends the stored bytes of the picture to out; leaves it unchanged when there is nothing to show.
    virtual void Load(int binaryId, QByteArray* out) = 0;
};

} // namespace Controls
