/*
 * Builds the JSON of a scenario from the inside out and puts it on disk. Folders, grids and
 * binaries begin as a Node and add the keys of their own kind. The caller nests them through the
 * steps arrays of Folder and Feature, and Device joins the features with the connect steps in one
 * object. Write turns such an object into text, WriteEnciphered takes raw bytes instead, and both
 * end in WriteWhole. No state is kept between calls, and the builders check neither names nor
 * values.
 */
#include "tests/mvc/start/endtoend/ScenarioWriter.h"

#include "platform/crypto/BlowfishCipher.h"

#include <QFile>
#include <QJsonDocument>

#include <stdexcept>
#include <vector>

namespace ScenarioWriter {
namespace {

    QJsonObject Node(const QString& step, const QString& name, NodeType nodeType)
    {
        QJsonObject node { { "step", step }, { "name", name } };
        // Tests whether a type was given, not its value: a type of 0 is still written, and without
        // a type the key is left out altogether.
        if (nodeType)
            node.insert("nodeType", *nodeType);
        return node;
    }

    // The part both kinds of grid share. It holds no rows yet: TextGrid adds them under "rows",
    // GeneratedTextGrid adds a "generate" rule instead.
    QJsonObject GridNode(const QString& name, const QList<Column>& columns, NodeType nodeType)
    {
        QJsonArray columnArray;
        for (const Column& column : columns)
            columnArray.append(QJsonObject { { "name", column.name }, { "type", column.type } });
        QJsonObject grid = Node("grid", name, nodeType);
        grid.insert("columns", columnArray);
        return grid;
    }

    // Written and closed in place: a watcher of the folder notices the file when it is closed. (A file saved through
    // a linked temporary file, as QSaveFile does, would only be created under its name, never closed under it.)
    void WriteWhole(const QByteArray& bytes, const QString& path)
    {
        QFile file(path);
        // The checks run in this order and stop at the first failure. A short write counts as one,
        // and the flush brings out an error in the buffered bytes here, where it can still be
        // thrown; the destructor that closes the file could not report it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
            throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    }

} // namespace

QJsonObject Folder(const QString& name, const QJsonArray& steps, NodeType nodeType)
{
    QJsonObject folder = Node("folder", name, nodeType);
    folder.insert("steps", steps);
    return folder;
}

QJsonObject TextGrid(const QString& name, const QList<Column>& columns, const QList<QStringList>& rows, NodeType nodeType)
{
    QJsonArray rowArray;
    // Row lengths are not compared with the columns, so the caller must give each row one text per
    // column.
    for (const QStringList& row : rows)
        rowArray.append(QJsonArray::fromStringList(row));
    QJsonObject grid = GridNode(name, columns, nodeType);
    grid.insert("rows", rowArray);
    return grid;
}

QJsonObject GeneratedTextGrid(
    const QString& name, const QList<Column>& columns, int count, const QStringList& pattern, NodeType nodeType)
{
    QJsonObject grid = GridNode(name, columns, nodeType);
    // Only the rule is stored, with the placeholder left as it is: a count of 3 and the pattern
    // "Name {n}" give one "row" array holding "Name {n}", not three rows.
    grid.insert("generate", QJsonObject { { "count", count }, { "row", QJsonArray::fromStringList(pattern) } });
    return grid;
}

QJsonObject MediaBinary(const QString& name, const QString& media, NodeType nodeType)
{
    QJsonObject binary = Node("binary", name, nodeType);
    binary.insert("media", media);
    return binary;
}

QJsonObject SeededBinary(const QString& name, int size, quint32 seed, NodeType nodeType)
{
    QJsonObject binary = Node("binary", name, nodeType);
    binary.insert("size", size);
    // QJsonValue has no unsigned constructor, so the bare seed would be ambiguous. qint64 holds
    // the full range: 4294967295 stays itself, where an int would make it -1.
    binary.insert("seed", qint64(seed));
    return binary;
}

QJsonObject FileBinary(const QString& name, const QString& path, NodeType nodeType)
{
    QJsonObject binary = Node("binary", name, nodeType);
    // Stores the path alone; the file is not opened or looked for here.
    binary.insert("file", path);
    return binary;
}

QJsonObject PasswordStep(const QString& expect)
{
    return QJsonObject { { "step", "password" }, { "expect", expect } };
}

QJsonObject Feature(const QString& name, int contentType, const QJsonArray& steps)
{
    return QJsonObject { { "name", name }, { "contentType", contentType }, { "steps", steps } };
}

QJsonObject Device(int pluginId, const QString& deviceName, const QList<QPair<QString, QString>>& properties,
    const QJsonArray& connect, const QJsonArray& features)
{
    // An array of name and value pairs keeps the caller's order and any repeated name, which an
    // object keyed by name would lose.
    QJsonArray propertyArray;
    for (const auto& property : properties)
        propertyArray.append(QJsonObject { { "name", property.first }, { "value", property.second } });
    return QJsonObject { { "pluginId", pluginId }, { "deviceName", deviceName }, { "properties", propertyArray },
        { "connect", connect }, { "features", features } };
}

void Write(const QJsonObject& scenario, const QString& path)
{
    WriteWhole(QJsonDocument(scenario).toJson(), path);
}

void WriteEnciphered(const QByteArray& bytes, const QString& path)
{
    const std::vector<uint8_t> enciphered = BlowfishCipher().Encrypt(std::vector<uint8_t>(bytes.cbegin(), bytes.cend()));
    // The length is that of the enciphered bytes, not of the input, as a cipher working in blocks
    // may return more than it was given.
    WriteWhole(QByteArray(reinterpret_cast<const char*>(enciphered.data()), int(enciphered.size())), path);
}

} // namespace ScenarioWriter
