#pragma once

#include <QByteArray>
#include <QString>

namespace Model {
class FolderWrapper;
}

// Stores a file under the folder as a plug-in stores it, through the folder's and the binary's tables, with the
// node type given (6 a picture); its BINARIES ID.
int StoreFile(Model::FolderWrapper& folder, const QString& name, const QByteArray& bytes, int nodeType);
