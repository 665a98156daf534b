/*
 * Copies texts into fixed-size buffers handed over by a plug-in, cutting and terminating them, and
 * turns a plug-in's own texts into QString. Both writers check the buffer before they compute
 * anything from its size.
 */
#include "pluginmanager/AnswerBuffer.h"

#include "platform/text/WholeCharacters.h"

#include <algorithm>
#include <stdexcept>

namespace PluginManager {

namespace {

    void CheckBuffer(const void* out, int32_t size)
    {
        // Size 0 is refused too: size - 1 would then put the terminator in front of the buffer.
        if (!out || size <= 0)
            throw std::runtime_error("No room for the answer");
    }

} // namespace

void WriteAnswer(const QByteArray& text, char* out, int32_t size)
{
    CheckBuffer(out, size);
    // One unit stays free for the terminator: "abcdef" with size 4 gives length 3, so "abc" and
    // '\0'.
    const int length = std::min(text.size(), size - 1);
    std::copy(text.constData(), text.constData() + length, out);
    out[length] = '\0';
}

void WriteAnswer(const QString& text, char16_t* out, int32_t size)
{
    CheckBuffer(out, size);
    const QString kept = Platform::LeftWholeCharacters(text, size - 1);
    const char16_t* units = reinterpret_cast<const char16_t*>(kept.utf16());
    std::copy(units, units + kept.size(), out);
    out[kept.size()] = u'\0';
}

QString TextFromEntry(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace PluginManager
