/*
 * Builds the sealed case that the fuzz harnesses work from, and keeps its path, bytes, stored
 * file's id and global hash for the life of the process. The first call to SealedSmallCase does
 * the work: it sets up the process, writes the case through the model, seals it and reads the file
 * back. Later calls return the same object.
 */
#include "fuzz/model/SmallCase.h"

#include "fuzz/support/AlarmThread.h"
#include "fuzz/support/ScratchFolder.h"
#include "model/DatabaseModel.h"
#include "model/EngineProcess.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/stream/BinaryDataStream.h"
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QCoreApplication>
#include <QFile>

#include <stdexcept>
#include <vector>

namespace {

SmallCase MakeSmallCase()
{
    // Made at the first input, on the fuzzer's main thread, before the alarm thread starts.
    static const Model::EngineProcess engine;
    RouteAlarmsToAThreadOfTheirOwn();
    EnsureCoreApplication();
    Loader::Instance()->SetLibraryFolder(QString::fromStdString(Utilities::Common::GetModuleFolder()));
    SmallCase made;
    made.path = QString::fromStdString(ScratchFolder() + "/sealed.kr");
    {
        // The database object lives only in this block, so it is closed and gone before the file
        // is read back below.
        Model::DatabaseModel database(nullptr);
        if (!database.Create(made.path, 9) || !database.Open(made.path, 9))
            throw std::runtime_error("the small case was not created");
        const int root = database.AddKRItem(QStringLiteral("Root"), 0, 2, 0, QVariant(QVariant::Int));
        const int folder = database.AddKRItem(QStringLiteral("Folder"), 10, 3, 0, root);
        made.binaryId = database.AddBinaryItem(database.AddKRItem(QStringLiteral("file"), 5, 4, 4, folder));
        // Two chunks: a whole one, whose first 16 KiB are enciphered, and a short tail.
        std::vector<unsigned char> content(Model::BinaryDataStream::ChunkSize + 100);
        // A fixed pattern makes the content the same in every run: bytes 0 and 1 are 3 and 10, and
        // byte 37 is 262 cut to 6.
        for (size_t index = 0; index < content.size(); ++index)
            content[index] = static_cast<unsigned char>(index * 7 + 3);
        Model::BinaryDataStream stream(&database, made.binaryId, 1);
        stream.Write(content);
        stream.Close();
        if (!database.Seal().isEmpty())
            throw std::runtime_error("the small case was not sealed");
        made.globalHash = database.CalculateGlobalDatabaseHash();
        database.Close();
    }
    QFile file(made.path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the small case cannot be read");
    made.bytes = file.readAll();
    return made;
}

} // namespace

const SmallCase& SealedSmallCase()
{
    static const SmallCase sealed = MakeSmallCase();
    return sealed;
}

void EnsureCoreApplication()
{
    // Qt keeps references to argc and argv, so they must live as long as the application.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
}
