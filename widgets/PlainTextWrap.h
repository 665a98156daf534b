#pragma once

class QString;
class QTextEdit;

// Shows a plain text in a text edit wrapped at words, as the edit wraps, or anywhere once more than
// LongestRunWrappedAtWords characters (a word and the spaces after it) lie between two places to break a line
// (Unicode's line breaking): the edit searches such a run again for every line it fills (measured: 262,144 characters
// without a place to break took 11.6 s, 1,048,576 over two minutes), and a run that long is broken anywhere all the
// same.
namespace PlainTextWrap {

constexpr int LongestRunWrappedAtWords = 1000;

void SetPlainText(QTextEdit& edit, const QString& text);

} // namespace PlainTextWrap
