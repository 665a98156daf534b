// USB hardware identifiers as devices and plug-ins give them: two lines, compared by vendor and product.
#include "autodetect/UsbHardwareId.h"
#include "fuzz/support/FuzzInput.h"

#include <stdexcept>

namespace {

std::u16string Widened(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const std::u16string first = Widened(input.TakeLine());
    const std::u16string second = Widened(input.TakeRest());
    try {
        const bool same = Autodetect::HaveSameVidPid(first, second);
        if (same != Autodetect::HaveSameVidPid(second, first))
            __builtin_trap();
    } catch (const std::runtime_error&) {
        // "ID not found!": the documented answer to an identifier without a vendor or product.
    }
    try {
        Autodetect::GetIdValue(u"VID_", first);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
