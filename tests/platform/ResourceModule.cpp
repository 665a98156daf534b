// A library with a resource table and one exported function, loaded by the module tests.
#include "platform/win/Resources.h"

namespace {

const uint8_t Greeting[] = { 'h', 'e', 'l', 'l', 'o' };
const uint8_t Picture[] = { 0x89, 'P', 'N', 'G' };

} // namespace

VKR_EXPORT_RESOURCE_TABLE = {
    { u"RCDATA", 101, Greeting, sizeof Greeting },
    { u"PICTURE", 101, Picture, sizeof Picture },
    { u"RCDATA", 102, Greeting, 0 },
    { u"RCDATA", 103, nullptr, 4 },
    { nullptr, 0, nullptr, 0 },
};

extern "C" __attribute__((visibility("default"))) int vkr_test_answer()
{
    return 42;
}
