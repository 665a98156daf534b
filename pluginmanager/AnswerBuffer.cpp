#include "pluginmanager/AnswerBuffer.h"

#include <algorithm>
#include <stdexcept>

namespace PluginManager {

namespace {

void CheckBuffer(const void* out, int32_t size)
{
    if (!out || size <= 0)
        throw std::runtime_error("No room for the answer");
}

} // namespace

void WriteAnswer(const QByteArray& text, char* out, int32_t size)
{
    CheckBuffer(out, size);
    const int length = std::min(text.size(), size - 1);
    std::copy(text.constData(), text.constData() + length, out);
    out[length] = '\0';
}

void WriteAnswer(const QString& text, char16_t* out, int32_t size)
{
    CheckBuffer(out, size);
    int length = std::min(text.size(), size - 1);
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    std::copy(units, units + length, out);
    out[length] = u'\0';
}

QString TextFromEntry(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace PluginManager
