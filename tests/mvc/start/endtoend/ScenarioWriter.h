#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// Scenario files for the stand-in plug-ins (plugins/scenario/SCENARIO.md), built step by step.
namespace ScenarioWriter {

// A node's type, which decides the category the program shows it in; the program's own when none.
using NodeType = std::optional<int>;

QJsonObject Folder(const QString& name, const QJsonArray& steps, NodeType nodeType = std::nullopt);
// A grid column: its name and cell type ("text", or "text2" and "text3" for rich text).
struct Column {
    QString name;
    QString type = QStringLiteral("text");
};

// A grid of textual columns; every row holds one text per column.
QJsonObject TextGrid(
    const QString& name, const QList<Column>& columns, const QList<QStringList>& rows, NodeType nodeType = std::nullopt);
// A grid of textual columns whose count rows the plug-in generates: row n holds each pattern with "{n}" replaced by n.
QJsonObject GeneratedTextGrid(
    const QString& name, const QList<Column>& columns, int count, const QStringList& pattern, NodeType nodeType = std::nullopt);
// A tiny real file that type detection recognises: "png", "gif" or "mp4".
QJsonObject MediaBinary(const QString& name, const QString& media, NodeType nodeType = std::nullopt);
// size bytes computed from the seed.
QJsonObject SeededBinary(const QString& name, int size, quint32 seed, NodeType nodeType = std::nullopt);
// The bytes of the file at the path.
QJsonObject FileBinary(const QString& name, const QString& path, NodeType nodeType = std::nullopt);
// A password question whose answer must be expect.
QJsonObject PasswordStep(const QString& expect);

QJsonObject Feature(const QString& name, int contentType, const QJsonArray& steps);
QJsonObject Device(int pluginId, const QString& deviceName, const QList<QPair<QString, QString>>& properties,
    const QJsonArray& connect, const QJsonArray& features);

// Writes the file and closes it. Throws std::runtime_error when it cannot be written.
void Write(const QJsonObject& scenario, const QString& path);
// Writes the bytes enciphered as the program's map data is (BlowfishCipher with the program's key).
void WriteEnciphered(const QByteArray& bytes, const QString& path);

} // namespace ScenarioWriter
