#pragma once

#include <QByteArray>

#include <cstdint>

namespace Bench {

const int32_t IPhoneUsbId = 37;

// What the big phone holds at a scale: every count and size of the phone at scale 1 (20,000 contacts, 200,000
// messages, 5,000 camera pictures of 1024 x 768 and recovered files of 100, 200 and 400 MB) multiplied by it, at
// least one of each.
struct BigPhoneContents {
    qint64 contacts = 0;
    qint64 messages = 0;
    qint64 pictures = 0;
    qint64 recoveredBytes = 0;
};

BigPhoneContents BigPhoneAt(double scale);
// The phone's scenario file for the iPhone's stand-in plug-in (a few KiB): its grids generate their rows and one
// step writes all the pictures, which the plug-in draws.
QByteArray BigPhoneScenario(double scale);

} // namespace Bench
