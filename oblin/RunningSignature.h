#pragma once

#include <memory>
#include <string>

namespace Oblin {

// The signature text: SHA-256 of everything fed, as 64 lower-case hexadecimal characters.
constexpr int SignatureTextLength = 64;

// One running signature. Each thread has one for signing and one for verifying, so that work on one
// thread never mixes bytes into another thread's computation.
class RunningSignature {
public:
    RunningSignature();
    ~RunningSignature();
    RunningSignature(const RunningSignature&) = delete;
    RunningSignature& operator=(const RunningSignature&) = delete;

    // Negative sizes and null data feed nothing.
    void Feed(const void* data, int size);
    // The text of everything fed so far; the signature starts over.
    std::string Finish();

    static RunningSignature& ForSigning();
    static RunningSignature& ForVerifying();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Compares a computed signature text with an expected one in time that does not depend on where
// they differ; an empty expected text never matches.
bool SignatureMatches(const std::string& computed, const char* expected, int expectedSize);

} // namespace Oblin
