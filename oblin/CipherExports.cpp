// The block cipher, service and software identifier exports. None of them lets an exception out.

#include "oblin/BlockCipher.h"
#include "oblin/OutputText.h"
#include "oblin/Services.h"
#include "oblin/SoftwareId.h"
#include "platform/tracing/Tracer.h"
#include "pluginmanager/LoaderExports.h"

#include <exception>

namespace Loader::Exports {

namespace {

    using CipherOperation = int (*)(const Oblin::CipherKey&, const unsigned char*, int, unsigned char*);

    // CurrentCipherKey returns a copy that lives until the operation ends, so a reload on another
    // thread cannot change the key halfway through. An exception gives the same -1 as a failure
    // that the operation reports itself.
    int RunCipher(CipherOperation operation, const unsigned char* in, int inSize, unsigned char* out)
    {
        try {
            return operation(Oblin::CurrentCipherKey(), in, inSize, out);
        } catch (...) {
            return -1;
        }
    }

} // namespace

// The unnamed integers are ignored. The output is as long as the input, so out needs room for
// inSize bytes.
int EncryptBlock(const unsigned char* in, int, int inSize, unsigned char* out, int, int)
{
    return RunCipher(&Oblin::BlockCipher::EncryptBlock, in, inSize, out);
}

int DecryptBlock(const unsigned char* in, int, int inSize, unsigned char* out, int, int)
{
    return RunCipher(&Oblin::BlockCipher::DecryptBlock, in, inSize, out);
}

// The padding decides how much room out needs: 15 input bytes give 16, while 16 give 32.
int EncryptFinalBlock(const unsigned char* in, int, int inSize, unsigned char* out, int, int)
{
    return RunCipher(&Oblin::BlockCipher::EncryptFinalBlock, in, inSize, out);
}

// Although the plain text is shorter than the input, out must hold inSize bytes, because
// decryption can write that many before it removes the padding.
int DecryptFinalBlock(const unsigned char* in, int, int inSize, unsigned char* out, int, int)
{
    return RunCipher(&Oblin::BlockCipher::DecryptFinalBlock, in, inSize, out);
}

// Null text is recorded as empty text. With no return value to carry a failure, the log is its
// only trace.
void SetService(int code, const char16_t* text)
{
    try {
        Oblin::Services::Select(code, text ? std::u16string(text) : std::u16string());
    } catch (const std::exception& error) {
        Tracer::PrintError("SetService(%d) failed (%s)", code, error.what());
    } catch (...) {
        Tracer::PrintError("SetService(%d) failed (unknown exception)", code);
    }
}

int BackUpService()
{
    try {
        Oblin::Services::BackUp();
        return 1;
    } catch (...) {
        return 0;
    }
}

// 0 stands both for having no backup and for an exception.
int RestoreService()
{
    try {
        return Oblin::Services::RestoreBackup() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// The answer leaves out the terminator: a 36-character identifier needs an outSize of at least 37
// and answers 36. A null or too small buffer gives -1.
int GetSoftwareGuid(char* out, int outSize)
{
    try {
        const std::string id = Oblin::SoftwareId();
        return Oblin::CopyToBuffer(id, out, outSize) ? static_cast<int>(id.size()) : -1;
    } catch (...) {
        return -1;
    }
}

} // namespace Loader::Exports
