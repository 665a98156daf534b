/*
 * Looks for terms in a value's UTF-16 text fed in order, piece by piece: Add joins the kept tail
 * to the new piece, decodes that window by type, flags the terms it holds and keeps a new tail.
 */
#include "model/search/TermsInPieces.h"

#include "model/DatabaseModel.h"

#include <algorithm>

namespace Model {

namespace {

    constexpr int TextType = 1;

} // namespace

bool TermsInPieces::Holds(const QString& text, const QString& term)
{
    return !term.isEmpty() && text.contains(term, Qt::CaseInsensitive);
}

// The list and the stop flag are held by reference, so both must outlive this object.
TermsInPieces::TermsInPieces(const QStringList& terms, int type, const std::atomic_bool& stop)
    : terms_(terms)
    , type_(type)
    , stop_(stop)
    , found_(static_cast<size_t>(terms.size()), false)
    , left_(static_cast<int>(terms.size()))
{
    int longest = 0;
    for (const QString& term : terms)
        longest = std::max(longest, term.size());
    // Two bytes a unit: a longest term of 5 units carries 8 bytes; without terms it stays 0.
    carriedBytes_ = std::max(0, longest - 1) * 2;
}

bool TermsInPieces::Add(const QByteArray& plain, bool last)
{
    const QByteArray window = carried_ + plain;
    QString text;
    bool ended = last;
    if (last) {
        text = DatabaseModel::SearchedText(type_, window);
    } else if (type_ == TextType) {
        // Zero units inside a text are part of it, as in a text read whole; only those that end it are not.
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(window.constData()), window.size() / 2);
    } else {
        text = DatabaseModel::TextUpToNul(window);
        // Fewer units than the window holds means a zero unit cut the text.
        ended = text.size() < window.size() / 2;
    }
    for (size_t index = 0; index < found_.size() && left_ > 0 && !stop_; ++index) {
        if (!found_[index] && Holds(text, terms_[static_cast<int>(index)])) {
            found_[index] = true;
            --left_;
        }
    }
    // Cut from the window, so a piece shorter than the tail keeps older bytes too.
    carried_ = window.right(std::min(carriedBytes_, window.size()));
    return !ended && left_ > 0 && !stop_;
}

// A term listed twice has two flags and is returned twice.
QStringList TermsInPieces::Found() const
{
    QStringList found;
    for (size_t index = 0; index < found_.size(); ++index)
        if (found_[index])
            found.append(terms_[static_cast<int>(index)]);
    return found;
}

} // namespace Model
