#pragma once

#include <QString>

// The first maxLength UTF-16 units of a text, one fewer where the cut would split a character beyond the basic
// plane: such a character is kept whole or dropped whole.
QString LeftWholeCharacters(const QString& text, int maxLength);
