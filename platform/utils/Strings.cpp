/*
 * Changes the case of texts, splits them and tests or cuts their ends, for narrow and UTF-16
 * strings. The overloads are thin: the case functions pass a buffer function to one template and
 * both splits share another, so a change in a template reaches both string types.
 */
#include "platform/utils/Strings.h"

#include "platform/win/CharCase.h"

namespace Utilities {
namespace Common {

    namespace {

        // The buffer functions map in place and keep the length, so they run on a copy whose size
        // stays valid.
        template <typename Text, typename Unit> Text Converted(const Text& text, uint32_t (*convert)(Unit*, uint32_t))
        {
            Text copy = text;
            if (!copy.empty())
                convert(copy.data(), static_cast<uint32_t>(copy.size()));
            return copy;
        }

        template <typename Text> std::vector<Text> SplitText(const Text& text, const Text& separator)
        {
            // An empty separator is found at once without moving the position, so the loop below
            // would not end.
            if (separator.empty())
                return { text };
            std::vector<Text> pieces;
            size_t position = 0;
            // With "," as separator, "a," gives "a" and moves the position to 2, the text's size;
            // the <= allows one more turn, which adds the empty last piece. For "a" the position
            // also becomes 2, now past the size of 1, and the loop ends.
            while (position <= text.size()) {
                size_t end = text.find(separator, position);
                if (end == Text::npos)
                    end = text.size();
                pieces.push_back(text.substr(position, end - position));
                position = end + separator.size();
            }
            return pieces;
        }

    } // namespace

    std::string ToLower(const std::string& text)
    {
        return Converted(text, &Platform::CharLowerBuffA);
    }

    std::u16string ToLower(const std::u16string& text)
    {
        return Converted(text, &Platform::CharLowerBuffW);
    }

    std::string ToUpper(const std::string& text)
    {
        return Converted(text, &Platform::CharUpperBuffA);
    }

    std::u16string ToUpper(const std::u16string& text)
    {
        return Converted(text, &Platform::CharUpperBuffW);
    }

    bool EndsWith(const std::u16string& text, const std::u16string& suffix)
    {
        if (text.empty() || suffix.empty() || suffix.size() > text.size())
            return false;
        return text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    }

    std::vector<std::string> Split(const std::string& text, const std::string& separator)
    {
        return SplitText(text, separator);
    }

    std::vector<std::u16string> Split(const std::u16string& text, const std::u16string& separator)
    {
        return SplitText(text, separator);
    }

    std::string TextBeforeLast(const std::string& text, char character)
    {
        const size_t last = text.rfind(character);
        return last == std::string::npos ? std::string() : text.substr(0, last);
    }

} // namespace Common
} // namespace Utilities
