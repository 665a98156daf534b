/*
 * Creates a binary through the folder's callback table, writes its bytes through a stream, then
 * sets the node type and returns the new node's ID.
 */
#include "tests/mvc/support/StoredFiles.h"

#include "model/tree/FolderWrapper.h"
#include "pluginmanager/contract/INStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Plug-ins write large files in pieces.
constexpr int Piece = 1024 * 1024;

} // namespace

int StoreFile(Model::FolderWrapper& folder, const QString& name, const QByteArray& bytes, int nodeType)
{
    PluginManager::FolderCallbacks* table = folder.GetCallbacks().get();
    PluginManager::BinaryCallbacks* binary = nullptr;
    const std::u16string wide = name.toStdU16String();
    EXPECT_EQ(table->CreateBinary(table->Node.UserData, wide.c_str(), &binary), 0);
    // Empty content opens no stream; the binary is still created and typed.
    if (!bytes.isEmpty()) {
        PluginManager::INStream* stream = binary->OpenStream(binary->Node.UserData, 2);
        // The last piece is cut to what remains: 2,621,440 bytes go out as two pieces of 1,048,576
        // and one of 524,288.
        for (int done = 0; done < bytes.size(); done += Piece) {
            const auto* first = reinterpret_cast<const unsigned char*>(bytes.constData()) + done;
            stream->Write(std::vector<unsigned char>(first, first + std::min(Piece, bytes.size() - done)));
        }
        stream->Close();
    }
    binary->Node.SetType(binary->Node.UserData, nodeType);
    return static_cast<int>(static_cast<Model::INodeWrapper*>(binary->Node.UserData)->GetID());
}
