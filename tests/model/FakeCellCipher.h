#pragma once

#include "model/crypt/CellCipher.h"

#include <memory>
#include <string>
#include <vector>

// A stand-in for the loader's cipher that behaves like it where the cryptor relies on it: the block
// cipher keeps the length, the final-block cipher pads to a multiple of 16 bytes, chains each block to
// the one before it (so that a block deciphers from itself and the block before it) and refuses to
// decipher a value whose length is not one or whose padding is wrong. It records every call.
class FakeCellCipher : public Model::CellCipher {
public:
    struct Call {
        std::string name; // "EncryptBlock", ..., or "SetService"
        int size; // bytes passed, or the service code
        int service; // the service selected when the call was made
    };

    int EncryptBlock(const unsigned char* in, int size, unsigned char* out) override;
    int DecryptBlock(const unsigned char* in, int size, unsigned char* out) override;
    int EncryptFinalBlock(const unsigned char* in, int size, unsigned char* out) override;
    int DecryptFinalBlock(const unsigned char* in, int size, unsigned char* out) override;
    void SetService(int code) override;

    // The next cipher calls (not service calls) fail.
    void FailCiphers(bool fail) { fail_ = fail; }
    std::vector<Call> calls;

private:
    int Record(const char* name, int size);

    int service_ = 6;
    bool fail_ = false;
};

// Makes the cell cryptor use a fresh fake cipher for the test's life.
class ScopedFakeCipher {
public:
    ScopedFakeCipher();
    ~ScopedFakeCipher();
    ScopedFakeCipher(const ScopedFakeCipher&) = delete;
    ScopedFakeCipher& operator=(const ScopedFakeCipher&) = delete;

    FakeCellCipher& operator*() const { return *cipher_; }
    FakeCellCipher* operator->() const { return cipher_.get(); }

private:
    std::shared_ptr<FakeCellCipher> cipher_;
};
