#pragma once

namespace Model {

// The block cipher and service switch that stored values go through. Each cipher call writes into out
// and returns the number of bytes written, or a negative number on failure; out has room for the input
// and 16 bytes more.
class CellCipher {
public:
    virtual ~CellCipher();

    // Length-preserving cipher.
    virtual int EncryptBlock(const unsigned char* in, int size, unsigned char* out) = 0;
    virtual int DecryptBlock(const unsigned char* in, int size, unsigned char* out) = 0;
    // Cipher of a whole value: its output may be up to 16 bytes longer than its input.
    virtual int EncryptFinalBlock(const unsigned char* in, int size, unsigned char* out) = 0;
    virtual int DecryptFinalBlock(const unsigned char* in, int size, unsigned char* out) = 0;
    virtual void SetService(int code) = 0;
};

} // namespace Model
