#pragma once

#include "oblin/CipherKey.h"

namespace Oblin {

// AES-256 over the cipher key. The length-preserving block runs in CTR mode; the final block runs in
// CBC mode with PKCS#7 padding, so its output is 1 to 16 bytes longer than its input. Both use a
// fixed initial vector: the cipher keeps case contents from casual reading, nothing more.
// Every operation answers the number of bytes written to out, or -1 on failure (null pointers,
// a negative size, or a final block whose length or padding is not valid). Decrypting a final
// block writes up to inSize bytes into out before the padding is checked.
namespace BlockCipher {

    int EncryptBlock(const CipherKey& key, const unsigned char* in, int inSize, unsigned char* out);
    int DecryptBlock(const CipherKey& key, const unsigned char* in, int inSize, unsigned char* out);
    int EncryptFinalBlock(const CipherKey& key, const unsigned char* in, int inSize, unsigned char* out);
    int DecryptFinalBlock(const CipherKey& key, const unsigned char* in, int inSize, unsigned char* out);

} // namespace BlockCipher
} // namespace Oblin
