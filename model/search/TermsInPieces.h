#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

namespace Model {

// The terms found in the text of a value (type tags 1 to 3) that is read a piece at a time: each piece is searched
// together with the end of the text before it, one code unit shorter than the longest term, so that a term across
// two pieces is found; a term found once is not looked for again. The text is the one the search takes of a value
// read whole (DatabaseModel::SearchedText): of a rich text (tags 2 and 3) up to its first zero unit, of a text
// without the zero units and line ends that end it, which its last piece is taken to hold.
class TermsInPieces {
public:
    // Whether the text holds the term, ignoring letter case; an empty term never matches.
    static bool Holds(const QString& text, const QString& term);

    // A search stops between two terms once stop is set.
    TermsInPieces(const QStringList& terms, int type, const std::atomic_bool& stop);

    // Searches the next piece of the value's plain bytes, the last one when last (pieces of an even number of bytes
    // but the last). Whether a further piece may still hold a term: false once every term is found, the text has
    // ended, or a stop came.
    bool Add(const QByteArray& plain, bool last);
    // The terms found so far, in list order.
    QStringList Found() const;

private:
    const QStringList& terms_;
    const int type_;
    const std::atomic_bool& stop_;
    std::vector<bool> found_;
    int left_;
    // The bytes of the end of the text searched so far that a term across into the next piece may begin in.
    int carriedBytes_ = 0;
    QByteArray carried_;
};

} // namespace Model
