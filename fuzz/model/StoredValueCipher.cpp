// Stored values deciphered by the method their row names, through the loader library's cell cipher as the program
// runs it: the first byte chooses the method, the rest is the stored value. A value that deciphers badly is a
// corrupted case, never a crash; one enciphered here deciphers back to itself.
#include "fuzz/support/FuzzInput.h"
#include "model/CaseCorruptedException.h"
#include "model/crypt/DatabaseCryptor.h"
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QByteArray>

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool loaderFound
        = (Loader::Instance()->SetLibraryFolder(QString::fromStdString(Utilities::Common::GetModuleFolder())), true);
    (void)loaderFound;
    using Model::DatabaseCryptor;
    static const std::array<int, 6> Methods { DatabaseCryptor::NotCrypted, DatabaseCryptor::Crypt_Service_Final,
        DatabaseCryptor::Crypt_Block_4K, DatabaseCryptor::Crypt_Final, DatabaseCryptor::Crypt_Service_Block_4K, 3 };
    FuzzInput input(data, size);
    const int method = Methods[input.TakeByte() % Methods.size()];
    const QByteArray value = QByteArray::fromStdString(input.TakeRest());
    try {
        DatabaseCryptor::Decrypt(method, value);
    } catch (const Model::Utils::CaseCorruptedException&) {
        // The documented answer to a value that does not decipher.
    }
    if (method != DatabaseCryptor::Crypt_Service_Block_4K) {
        const QByteArray stored = DatabaseCryptor::Encrypt(method, value.constData(), value.size());
        if (DatabaseCryptor::Decrypt(method, stored) != value)
            __builtin_trap();
    }
    return 0;
}
