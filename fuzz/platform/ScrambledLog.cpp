// A scrambled log read back by the descrambler, in reads of any length: the first ten bytes are the key, the next
// one the read length, the rest the log. Descrambling in pieces must give what descrambling at once gives, and
// scrambling again the log as it was.
#include "fuzz/support/FuzzInput.h"
#include "platform/tracing/Cryptor.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    Tracer::ScramblerKey key {};
    for (auto& byte : key)
        byte = input.TakeByte();
    const size_t piece = input.TakeByte() + 1u;
    const std::string rest = input.TakeRest();
    const std::vector<uint8_t> log(rest.begin(), rest.end());

    std::vector<uint8_t> whole(log.size());
    Tracer::Cryptor(key).Crypt(log.data(), whole.data(), log.size());
    std::vector<uint8_t> pieces(log);
    Tracer::Cryptor cryptor(key);
    for (size_t at = 0; at < pieces.size(); at += piece)
        cryptor.Crypt(pieces.data() + at, pieces.data() + at, std::min(piece, pieces.size() - at));
    if (pieces != whole)
        __builtin_trap();
    Tracer::Cryptor(key).Crypt(whole.data(), whole.data(), whole.size());
    if (whole != log)
        __builtin_trap();
    return 0;
}
