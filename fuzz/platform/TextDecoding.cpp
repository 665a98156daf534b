// Texts that devices and backups hand over in an encoding of their own: Base64, the code pages and the Qt codecs.
// The first byte chooses the encoding.
#include "fuzz/support/FuzzInput.h"
#include "platform/utils/CodePageText.h"
#include "platform/utils/QtText.h"
#include "platform/utils/TextConversion.h"
#include "platform/win/CodePages.h"

#include <array>
#include <vector>

#include <iconv.h>

namespace {

const std::array<uint32_t, 6> CodePages { Platform::CodePageAnsi, Platform::CodePageOem, Platform::CodePageUtf7,
    Platform::CodePageUtf8, 1251, 1252 };
const std::array<const char*, 6> Codecs { "ASCII", "UTF-8", "UTF-16LE", "windows-1251", "ISO-8859-1", "Shift-JIS" };

// glibc loads a character set's conversion module at iconv_open and unloads it soon after the last iconv_close. The
// converters open a descriptor per call, so without one held open for the whole run, loading and unloading the
// modules (not the conversion) would take most of each input's time.
class LoadedConversionModules {
public:
    LoadedConversionModules()
    {
        for (const uint32_t codePage : CodePages)
            descriptors_.push_back(::iconv_open("UTF-16LE", Platform::CodePageToIconvName(codePage).c_str()));
    }
    ~LoadedConversionModules()
    {
        for (const iconv_t descriptor : descriptors_) {
            if (descriptor != reinterpret_cast<iconv_t>(-1))
                ::iconv_close(descriptor);
        }
    }
    LoadedConversionModules(const LoadedConversionModules&) = delete;
    LoadedConversionModules& operator=(const LoadedConversionModules&) = delete;

private:
    std::vector<iconv_t> descriptors_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const LoadedConversionModules loaded;
    FuzzInput input(data, size);
    const uint8_t choice = input.TakeByte();
    const std::string text = input.TakeRest();

    using namespace Utilities::Common;
    Base64Decode(text);
    const uint32_t codePage = CodePages[choice % CodePages.size()];
    const std::u16string wide = MultiByteToWide(text, codePage);
    WideToMultiByte(wide, codePage);
    Utf7ToWide(text);
    Utf8ToWide(text);
    MultiByteToWideInLocale(text.data(), text.data() + text.size(), "C.UTF-8");

    QByteArray bytes(text.data(), static_cast<int>(text.size()));
    Utils::DecodeText(bytes, QString::fromLatin1(Codecs[(choice / CodePages.size()) % Codecs.size()]));
    for (const char byte : bytes) {
        if (!Utils::IsNotControlByte(byte))
            __builtin_trap();
    }
    return 0;
}
