/*
 * Hashes bytes that arrive in pieces with SHA-256 and gives the digest as text. Feed may be called
 * any number of times before Finish, which also begins the next signature; SignatureMatches then
 * checks the text. ForSigning and ForVerifying return separate objects belonging to the calling
 * thread.
 */
#include "oblin/RunningSignature.h"

#include <crypto++/filters.h>
#include <crypto++/hex.h>
#include <crypto++/misc.h>
#include <crypto++/sha.h>

namespace Oblin {

struct RunningSignature::State {
    CryptoPP::SHA256 hash;
};

RunningSignature::RunningSignature()
    : state_(std::make_unique<State>())
{
}

// Defaulted here because unique_ptr can delete State only where its definition is visible.
RunningSignature::~RunningSignature() = default;

// How the data is split does not matter: "ab" then "c" gives the same signature as "abc".
void RunningSignature::Feed(const void* data, int size)
{
    if (data && size > 0)
        state_->hash.Update(static_cast<const CryptoPP::byte*>(data), static_cast<size_t>(size));
}

std::string RunningSignature::Finish()
{
    CryptoPP::byte digest[CryptoPP::SHA256::DIGESTSIZE];
    // Final also resets the hash, which is what lets the same object start over.
    state_->hash.Final(digest);
    std::string text;
    // The encoder owns the sink, which appends to text; false selects lower case.
    CryptoPP::HexEncoder encoder(new CryptoPP::StringSink(text), false);
    encoder.Put(digest, sizeof(digest));
    encoder.MessageEnd();
    return text;
}

RunningSignature& RunningSignature::ForSigning()
{
    thread_local RunningSignature signature;
    return signature;
}

RunningSignature& RunningSignature::ForVerifying()
{
    thread_local RunningSignature verification;
    return verification;
}

bool SignatureMatches(const std::string& computed, const char* expected, int expectedSize)
{
    // The comparison reads computed.size() bytes from both sides, so the lengths must be equal
    // before it runs.
    if (!expected || expectedSize != static_cast<int>(computed.size()) || computed.empty())
        return false;
    return CryptoPP::VerifyBufsEqual(reinterpret_cast<const CryptoPP::byte*>(computed.data()),
        reinterpret_cast<const CryptoPP::byte*>(expected), computed.size());
}

} // namespace Oblin
