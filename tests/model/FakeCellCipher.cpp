/*
 * Replaces the loader's cipher in tests with reversible XOR arithmetic. The four cipher methods
 * first pass through Record, which logs the call and decides whether it fails, and write output
 * only after that. ScopedFakeCipher installs such a cipher in the shared DatabaseCryptor and puts
 * a new loader cipher there when it is destroyed.
 */
#include "tests/model/FakeCellCipher.h"

#include "model/crypt/DatabaseCryptor.h"
#include "model/crypt/LoaderCellCipher.h"

namespace {

const unsigned char Mask = 0x5A;
const int BlockSize = 16;

// XOR with the same mask and position undoes itself, so this serves both directions: 0x41 at index
// 1 becomes 0x1A, and 0x1A there becomes 0x41 again.
void Scramble(const unsigned char* in, int size, unsigned char* out)
{
    for (int index = 0; index < size; ++index)
        out[index] = static_cast<unsigned char>(in[index] ^ Mask ^ static_cast<unsigned char>(index));
}

} // namespace

int FakeCellCipher::Record(const char* name, int size)
{
    // Logged before the failure is decided, so a refused call is in the list too.
    calls.push_back({ name, size, service_ });
    return fail_ ? -1 : 0;
}

int FakeCellCipher::EncryptBlock(const unsigned char* in, int size, unsigned char* out)
{
    if (Record("EncryptBlock", size) < 0)
        return -1;
    Scramble(in, size, out);
    return size;
}

int FakeCellCipher::DecryptBlock(const unsigned char* in, int size, unsigned char* out)
{
    if (Record("DecryptBlock", size) < 0)
        return -1;
    Scramble(in, size, out);
    return size;
}

int FakeCellCipher::EncryptFinalBlock(const unsigned char* in, int size, unsigned char* out)
{
    if (Record("EncryptFinalBlock", size) < 0)
        return -1;
    // A size that already divides evenly gets a whole extra block: 5 bytes get 11 of padding, 16
    // get 16. The out buffer must have room for them.
    const int padding = BlockSize - size % BlockSize;
    for (int index = 0; index < size + padding; ++index) {
        const unsigned char plain = index < size ? in[index] : static_cast<unsigned char>(padding);
        out[index] = static_cast<unsigned char>(plain ^ Mask ^ (index >= BlockSize ? out[index - BlockSize] : 0));
    }
    return size + padding;
}

int FakeCellCipher::DecryptFinalBlock(const unsigned char* in, int size, unsigned char* out)
{
    if (Record("DecryptFinalBlock", size) < 0 || size % BlockSize != 0)
        return -1;
    for (int index = 0; index < size; ++index)
        out[index] = static_cast<unsigned char>(in[index] ^ Mask ^ (index >= BlockSize ? in[index - BlockSize] : 0));
    const int padding = out[size - 1];
    if (padding < 1 || padding > BlockSize)
        return -1;
    return size - padding;
}

void FakeCellCipher::SetService(int code)
{
    // Logged before the switch, so the entry holds the new code in size and the old one in
    // service.
    calls.push_back({ "SetService", code, service_ });
    service_ = code;
}

ScopedFakeCipher::ScopedFakeCipher()
    : cipher_(std::make_shared<FakeCellCipher>())
{
    Model::DatabaseCryptor::Instance().SetCipher(cipher_);
}

ScopedFakeCipher::~ScopedFakeCipher()
{
    Model::DatabaseCryptor::Instance().SetCipher(Model::MakeLoaderCellCipher());
}
