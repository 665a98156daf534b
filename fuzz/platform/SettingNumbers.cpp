// Numbers and hexadecimal keys that the examiner's settings hold: the first byte chooses the width, the first line
// is the text.
#include "fuzz/support/FuzzInput.h"
#include "platform/settings/HexKeySetting.h"
#include "platform/tracing/ScramblerKeySetting.h"
#include "platform/utils/NumberText.h"
#include "platform/utils/QtText.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const unsigned width = input.TakeByte() % 10;
    const std::string line = input.TakeLine();
    const QString text = QString::fromUtf8(line.data(), static_cast<int>(line.size()));

    quint64 number = 0;
    // A refused text gives 0 only when it is empty or the width is 0; otherwise the value is what Qt read.
    if (!Utils::ParseNumber(text, width, number) && (text.isEmpty() || width == 0) && number != 0)
        __builtin_trap();
    uint64_t unsignedNumber = 0;
    if (!Utilities::Common::ParseUnsigned(line, width, unsignedNumber) && unsignedNumber != 0)
        __builtin_trap();
    try {
        Utilities::Common::TextToDouble(line);
        Utilities::Common::MicrodegreesToText(line);
    } catch (const std::runtime_error&) {
        // The documented answer to a text that starts with no number.
    }
    const auto key = Platform::ParseHexKey(text, width * 4);
    if (key && key->size() != width * 4)
        __builtin_trap();
    Tracer::ParseScramblerKey(text);
    return 0;
}
