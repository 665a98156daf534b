/*
 * Adapts the loader library to the cipher interface. The adapter has no state of its own: its
 * calls go to the loader's single instance, and the cipher calls hand back its result unchanged,
 * so checking the count is left to the caller. A selected service therefore belongs to that shared
 * instance, and a caller must keep the switch and its cipher call together, as DatabaseCryptor
 * does under its lock.
 */
#include "model/crypt/LoaderCellCipher.h"

#include "model/crypt/CellCipher.h"
#include "pluginmanager/LoaderWrapper.h"

#include <string>

namespace Model {

namespace {

    // The loader's calls take the input, two reserved words around the output and two after it; all are 0.
    class LoaderCellCipher : public CellCipher {
    public:
        int EncryptBlock(const unsigned char* in, int size, unsigned char* out) override
        {
            return Loader::Instance()->EncryptBlock(in, 0, size, out, 0, 0);
        }
        int DecryptBlock(const unsigned char* in, int size, unsigned char* out) override
        {
            return Loader::Instance()->DecryptBlock(in, 0, size, out, 0, 0);
        }
        // No capacity is passed on, so the caller must provide it: 16 bytes in need room for 32
        // out.
        int EncryptFinalBlock(const unsigned char* in, int size, unsigned char* out) override
        {
            return Loader::Instance()->EncryptFinalBlock(in, 0, size, out, 0, 0);
        }
        int DecryptFinalBlock(const unsigned char* in, int size, unsigned char* out) override
        {
            return Loader::Instance()->DecryptFinalBlock(in, 0, size, out, 0, 0);
        }
        void SetService(int code) override { Loader::Instance()->SetService(code, std::u16string()); }
    };

} // namespace

std::shared_ptr<CellCipher> MakeLoaderCellCipher()
{
    // Does not touch the loader yet; the first cipher or service call does.
    return std::make_shared<LoaderCellCipher>();
}

} // namespace Model
