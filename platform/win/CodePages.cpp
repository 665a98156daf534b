/*
 * Converts text between numbered code pages and UTF-16 through iconv. Both public functions look
 * up the iconv name, open a converter and collect the whole result in a byte string before they
 * look at the target buffer. A size query therefore runs the same conversion as the real call, and
 * a target that is too small is not written to. One shared loop does the work; the caller's choice
 * of replacement decides whether bad input fails the call or is substituted.
 */
#include "platform/win/CodePages.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>

namespace Platform {

namespace {

    // The byte order is part of the name because iconv may put a byte order mark before plain
    // "UTF-16" output.
    constexpr const char* Utf16Name = "UTF-16LE";
    // U+FFFD in UTF-16LE.
    const std::string Utf16Replacement("\xFD\xFF", 2);

    // Owns one iconv conversion descriptor.
    class Converter {
    public:
        Converter(const std::string& to, const std::string& from)
            : descriptor_(::iconv_open(to.c_str(), from.c_str()))
        {
        }
        ~Converter()
        {
            if (IsOpen())
                ::iconv_close(descriptor_);
        }
        Converter(const Converter&) = delete;
        Converter& operator=(const Converter&) = delete;

        // iconv_open reports failure as -1 cast to the descriptor type, not as null.
        bool IsOpen() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }
        iconv_t Get() const { return descriptor_; }

    private:
        iconv_t descriptor_;
    };

    // How many input bytes to skip at an input sequence that cannot be converted.
    using SkipRule = size_t (*)(const char* at, size_t left);

    // For narrow input: the conversion resumes at the very next byte, so each byte that still
    // cannot start a character gets a replacement of its own.
    size_t SkipOneByte(const char*, size_t)
    {
        return 1;
    }

    // For UTF-16LE input: a valid surrogate pair is skipped as a whole, so a character the code
    // page lacks gets one replacement and not two. The bytes 3D D8 00 DE read as 0xD83D and 0xDE00
    // and give 4; a lone surrogate gives 2.
    size_t SkipOneCharacterOfUtf16(const char* at, size_t left)
    {
        if (left < 2)
            return left;
        const auto unit = static_cast<char16_t>(static_cast<uint8_t>(at[0]) | static_cast<uint8_t>(at[1]) << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
            const auto next = static_cast<char16_t>(static_cast<uint8_t>(at[2]) | static_cast<uint8_t>(at[3]) << 8);
            if (next >= 0xDC00 && next <= 0xDFFF)
                return 4;
        }
        return 2;
    }

    // Runs the whole input through iconv. Input that cannot be converted fails the conversion when there
    // is no replacement, otherwise the replacement stands for it and `replaced` is set.
    bool Convert(const Converter& converter, const char* input, size_t inputLength, SkipRule skip, const std::string* replacement,
        std::string& output, bool& replaced)
    {
        output.clear();
        replaced = false;
        char buffer[4096];
        auto* in = const_cast<char*>(input);
        size_t inLeft = inputLength;
        bool flushing = false;
        // iconv advances in and inLeft itself, so each turn goes on where the last one stopped,
        // with the output buffer empty again.
        for (;;) {
            char* out = buffer;
            size_t outLeft = sizeof buffer;
            // The last call with no input ends a stateful encoding's open sequence (UTF-7's Base64 run).
            const size_t result = flushing ? ::iconv(converter.Get(), nullptr, nullptr, &out, &outLeft)
                                           : ::iconv(converter.Get(), &in, &inLeft, &out, &outLeft);
            // Saved at once, since the append below may allocate and change errno.
            const int error = errno;
            // Also needed after an error: iconv may have written output for the input before the
            // bad sequence.
            output.append(buffer, static_cast<size_t>(out - buffer));
            if (result != static_cast<size_t>(-1)) {
                if (flushing)
                    return true;
                flushing = true;
                continue;
            }
            // Only the output buffer was full; its content is already appended, so the next turn
            // goes on.
            if (error == E2BIG)
                continue;
            if ((error != EILSEQ && error != EINVAL) || replacement == nullptr)
                return false;
            // EINVAL means that the input ends inside a character, so the whole rest is dropped
            // for one replacement. EILSEQ marks a bad sequence with possibly more input behind it,
            // and the rule decides how far to step.
            const size_t skipped = error == EINVAL ? inLeft : skip(in, inLeft);
            in += skipped;
            inLeft -= skipped;
            // Appended without conversion, so the replacement must already be in the target
            // encoding.
            output += *replacement;
            replaced = true;
        }
    }

    // Code pages that can spell every character, so that U+FFFD stands in for what cannot be converted.
    bool IsUnicodeCodePage(uint32_t codePage)
    {
        return codePage == CodePageUtf7 || codePage == CodePageUtf8 || codePage == CodePageAnsi || codePage == CodePageOem
            || codePage == 54936;
    }

} // namespace

std::string CodePageToIconvName(uint32_t codePage)
{
    static const std::map<uint32_t, std::string> names = {
        { CodePageAnsi, "UTF-8" },
        { CodePageOem, "UTF-8" },
        { 437, "IBM437" },
        { 737, "CP737" },
        { 775, "IBM775" },
        { 850, "IBM850" },
        { 852, "IBM852" },
        { 855, "IBM855" },
        { 857, "IBM857" },
        { 858, "IBM858" },
        { 860, "IBM860" },
        { 861, "IBM861" },
        { 862, "IBM862" },
        { 863, "IBM863" },
        { 864, "IBM864" },
        { 865, "IBM865" },
        { 866, "IBM866" },
        { 869, "IBM869" },
        { 874, "CP874" },
        { 932, "CP932" },
        { 936, "CP936" },
        { 949, "CP949" },
        { 950, "CP950" },
        { 1250, "CP1250" },
        { 1251, "CP1251" },
        { 1252, "CP1252" },
        { 1253, "CP1253" },
        { 1254, "CP1254" },
        { 1255, "CP1255" },
        { 1256, "CP1256" },
        { 1257, "CP1257" },
        { 1258, "CP1258" },
        { 10000, "MACINTOSH" },
        { 10007, "MAC-CYRILLIC" },
        { 20127, "ASCII" },
        { 20866, "KOI8-R" },
        { 20932, "EUC-JP" },
        { 21866, "KOI8-U" },
        { 28591, "ISO-8859-1" },
        { 28592, "ISO-8859-2" },
        { 28593, "ISO-8859-3" },
        { 28594, "ISO-8859-4" },
        { 28595, "ISO-8859-5" },
        { 28596, "ISO-8859-6" },
        { 28597, "ISO-8859-7" },
        { 28598, "ISO-8859-8" },
        { 28599, "ISO-8859-9" },
        { 28603, "ISO-8859-13" },
        { 28605, "ISO-8859-15" },
        { 50220, "ISO-2022-JP" },
        { 51932, "EUC-JP" },
        { 51936, "EUC-CN" },
        { 51949, "EUC-KR" },
        { 54936, "GB18030" },
        { CodePageUtf7, "UTF-7" },
        { CodePageUtf8, "UTF-8" },
    };
    // Callers take the empty name as an unknown code page and return 0.
    const auto found = names.find(codePage);
    return found == names.end() ? std::string() : found->second;
}

int MultiByteToWideChar(
    uint32_t codePage, uint32_t flags, const char* source, int sourceLength, char16_t* target, int targetLength)
{
    const std::string name = CodePageToIconvName(codePage);
    if (name.empty() || source == nullptr || sourceLength == 0 || sourceLength < -1 || targetLength < 0)
        return 0;
    // The terminator is added after the conversion: some encodings (UTF-7) have no spelling for it.
    const bool terminated = sourceLength == -1;
    const size_t length = terminated ? std::strlen(source) : static_cast<size_t>(sourceLength);
    Converter converter(Utf16Name, name);
    if (!converter.IsOpen())
        return 0;
    const bool failOnInvalid = (flags & MultiByteErrorOnInvalidChars) != 0;
    std::string bytes;
    bool replaced = false;
    // A null replacement is what makes the conversion fail at the first bad sequence.
    if (!Convert(converter, source, length, &SkipOneByte, failOnInvalid ? nullptr : &Utf16Replacement, bytes, replaced))
        return 0;
    // One UTF-16 zero unit takes two bytes: "ab" with length -1 gives 4 + 2 bytes, so 3 units.
    if (terminated)
        bytes.append(2, '\0');
    const size_t units = bytes.size() / 2;
    if (targetLength == 0)
        return static_cast<int>(units);
    if (target == nullptr || units > static_cast<size_t>(targetLength))
        return 0;
    // Units are put together from bytes, low byte first, so the result does not depend on the
    // host's byte order.
    for (size_t i = 0; i < units; ++i)
        target[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return static_cast<int>(units);
}

int WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* source, int sourceLength, char* target, int targetSize,
    const char* defaultChar, bool* usedDefaultChar)
{
    const std::string name = CodePageToIconvName(codePage);
    if (name.empty() || source == nullptr || sourceLength == 0 || sourceLength < -1 || targetSize < 0)
        return 0;
    const bool terminated = sourceLength == -1;
    const size_t length = terminated ? std::char_traits<char16_t>::length(source) : static_cast<size_t>(sourceLength);
    std::string input;
    input.reserve(length * 2);
    // Spells the units as UTF-16LE bytes, the form the converter is opened for.
    for (size_t i = 0; i < length; ++i) {
        input.push_back(static_cast<char>(source[i] & 0xFF));
        input.push_back(static_cast<char>(source[i] >> 8));
    }
    Converter converter(name, Utf16Name);
    if (!converter.IsOpen())
        return 0;
    std::string replacement = defaultChar != nullptr ? std::string(defaultChar) : std::string("?");
    // U+FFFD has to be spelled in the target code page before it can be appended; for UTF-8 it
    // becomes EF BF BD. A default character given by the caller is used byte for byte instead.
    if (defaultChar == nullptr && IsUnicodeCodePage(codePage)) {
        Converter encoder(name, Utf16Name);
        bool ignored = false;
        if (!encoder.IsOpen()
            || !Convert(encoder, Utf16Replacement.data(), Utf16Replacement.size(), &SkipOneCharacterOfUtf16, nullptr, replacement,
                ignored))
            return 0;
    }
    const bool failOnInvalid = (flags & WideCharErrorOnInvalidChars) != 0;
    std::string bytes;
    bool replaced = false;
    if (!Convert(converter, input.data(), input.size(), &SkipOneCharacterOfUtf16, failOnInvalid ? nullptr : &replacement, bytes,
            replaced))
        return 0;
    if (terminated)
        bytes.push_back('\0');
    // Set before the size check, so a size query reports replacements too; the failures above
    // leave the flag untouched.
    if (usedDefaultChar != nullptr)
        *usedDefaultChar = replaced;
    if (targetSize == 0)
        return static_cast<int>(bytes.size());
    if (target == nullptr || bytes.size() > static_cast<size_t>(targetSize))
        return 0;
    // string::copy adds no terminator, so the target ends with a 0 only if the source length was
    // -1 or the source itself contained one.
    bytes.copy(target, bytes.size());
    return static_cast<int>(bytes.size());
}

} // namespace Platform
