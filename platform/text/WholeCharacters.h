#pragma once

#include <QString>

namespace Platform {

// The longest start of a text that fits, cut only between characters as a reader sees them: a letter keeps its
// combining marks, an emoji its modifiers and joined parts, a character beyond the basic plane both its surrogates.
// A character that does not fit whole is dropped whole.

// At most maxLength UTF-16 units.
QString LeftWholeCharacters(const QString& text, int maxLength);
// At most maxBytes bytes once encoded as UTF-8.
QString LeftWholeCharactersInUtf8(const QString& text, int maxBytes);

} // namespace Platform
