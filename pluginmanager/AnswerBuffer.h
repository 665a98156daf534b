#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace PluginManager {

// Writes an answer into a plug-in's buffer of size units: cut to size - 1 units and always terminated,
// so that a longer answer can neither overrun the buffer nor leave it unterminated. Throws
// std::runtime_error for a null buffer.
void WriteAnswer(const QByteArray& text, char* out, int32_t size);
// Cut only between whole characters: a surrogate pair or a letter with its marks is never cut apart.
void WriteAnswer(const QString& text, char16_t* out, int32_t size);
// A text a plug-in passed to an entry; null gives the empty text.
QString TextFromEntry(const char16_t* text);

} // namespace PluginManager
