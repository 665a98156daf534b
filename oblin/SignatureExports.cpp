// The running signature and verification exports.

#include "oblin/OutputText.h"
#include "oblin/RunningSignature.h"
#include "pluginmanager/LoaderExports.h"

namespace Loader::Exports {

using Oblin::RunningSignature;

// Adds to the calling thread's signature, so Finalize must run on the same thread to include these
// bytes.
void Update(const void* data, int size)
{
    RunningSignature::ForSigning().Feed(data, size);
}

// Feeds the last piece, then writes 64 characters and a terminator, so outSize must be at least
// 65. The signature starts over even when the text does not fit.
bool Finalize(const void* data, int size, char* out, int outSize)
{
    try {
        RunningSignature& signature = RunningSignature::ForSigning();
        signature.Feed(data, size);
        return Oblin::CopyToBuffer(signature.Finish(), out, outSize);
    } catch (...) {
        return false;
    }
}

// The unnamed arguments are ignored; only VerifyData compares.
void UpdateVerify(const void* data, int size, const char*, int)
{
    RunningSignature::ForVerifying().Feed(data, size);
}

// textSize must be exactly 64, without a terminator, and the digits lower case. Match or not, the
// next verification starts afresh.
int VerifyData(const void* data, int size, const char* text, int textSize)
{
    try {
        RunningSignature& verification = RunningSignature::ForVerifying();
        verification.Feed(data, size);
        return Oblin::SignatureMatches(verification.Finish(), text, textSize) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace Loader::Exports
