#include "tests/plugins/XlsxReader.h"

#include <archive.h>
#include <archive_entry.h>

#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>
#include <stdexcept>

namespace {

using Parts = QMap<QString, QByteArray>;

Parts Unpack(const QString& path)
{
    std::unique_ptr<archive, decltype(&archive_read_free)> zip(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(zip.get());
    if (archive_read_open_filename(zip.get(), path.toStdString().c_str(), 64 * 1024) != ARCHIVE_OK)
        throw std::runtime_error("not a zip file: " + path.toStdString());
    Parts parts;
    archive_entry* entry = nullptr;
    while (archive_read_next_header(zip.get(), &entry) == ARCHIVE_OK) {
        QByteArray data;
        char buffer[64 * 1024];
        la_ssize_t read = 0;
        while ((read = archive_read_data(zip.get(), buffer, sizeof buffer)) > 0)
            data.append(buffer, static_cast<int>(read));
        if (read < 0)
            throw std::runtime_error("broken zip entry in " + path.toStdString());
        parts.insert(QString::fromUtf8(archive_entry_pathname(entry)), data);
    }
    return parts;
}

QByteArray Part(const Parts& parts, const QString& name)
{
    auto found = parts.find(name);
    if (found == parts.end())
        throw std::runtime_error("workbook part missing: " + name.toStdString());
    return found.value();
}

void CheckXml(const QXmlStreamReader& xml, const QString& part)
{
    if (xml.hasError())
        throw std::runtime_error("bad XML in " + part.toStdString() + ": " + xml.errorString().toStdString());
}

// Every text of the shared-string table (the writer may store cell texts there).
QStringList SharedStrings(const Parts& parts)
{
    QStringList strings;
    const QString name = QStringLiteral("xl/sharedStrings.xml");
    if (!parts.contains(name))
        return strings;
    QXmlStreamReader xml(parts.value(name));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(QString());
        else if (xml.isStartElement() && xml.name() == QLatin1String("t") && !strings.isEmpty())
            strings.last() += xml.readElementText();
    }
    CheckXml(xml, name);
    return strings;
}

int ColumnOf(const QString& reference)
{
    int column = 0;
    for (QChar c : reference) {
        if (!c.isUpper())
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

// The format writes characters that XML cannot hold, and an underscore that would start such an
// escape, as _xHHHH_.
QString Unescape(const QString& text)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString plain;
    int done = 0;
    for (auto match = escape.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        plain += text.mid(done, found.capturedStart() - done);
        plain += QChar(found.captured(1).toUShort(nullptr, 16));
        done = found.capturedEnd();
    }
    return plain + text.mid(done);
}

QString CellText(QXmlStreamReader& xml, const QString& type, const QStringList& shared)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v"))
            text = xml.readElementText();
        else if (xml.name() == QLatin1String("is")) {
            while (xml.readNextStartElement())
                text += xml.name() == QLatin1String("t") ? xml.readElementText() : (xml.skipCurrentElement(), QString());
        } else
            xml.skipCurrentElement();
    }
    if (type == QLatin1String("s"))
        return Unescape(shared.value(text.toInt()));
    return Unescape(text);
}

std::vector<QStringList> ReadRows(const QByteArray& data, const QString& part, const QStringList& shared)
{
    std::vector<QStringList> rows;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("row"))
            continue;
        const int row = xml.attributes().value("r").toInt() - 1;
        if (row < 0)
            throw std::runtime_error("row without number in " + part.toStdString());
        if (static_cast<int>(rows.size()) <= row)
            rows.resize(row + 1);
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("c")) {
                xml.skipCurrentElement();
                continue;
            }
            const int column = ColumnOf(xml.attributes().value("r").toString());
            const QString type = xml.attributes().value("t").toString();
            const QString text = CellText(xml, type, shared);
            QStringList& cells = rows[row];
            while (cells.size() <= column)
                cells.append(QString());
            cells[column] = text;
        }
    }
    CheckXml(xml, part);
    return rows;
}

// Relationship identifiers of the workbook and the parts they name.
QMap<QString, QString> WorkbookTargets(const Parts& parts)
{
    const QString name = QStringLiteral("xl/_rels/workbook.xml.rels");
    QMap<QString, QString> targets;
    QXmlStreamReader xml(Part(parts, name));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship"))
            targets.insert(xml.attributes().value("Id").toString(), xml.attributes().value("Target").toString());
    }
    CheckXml(xml, name);
    return targets;
}

} // namespace

std::vector<Worksheet> ReadWorkbook(const QString& path)
{
    const Parts parts = Unpack(path);
    const QMap<QString, QString> targets = WorkbookTargets(parts);
    const QStringList shared = SharedStrings(parts);
    const QString name = QStringLiteral("xl/workbook.xml");
    std::vector<Worksheet> sheets;
    QXmlStreamReader xml(Part(parts, name));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        Worksheet sheet;
        sheet.name = xml.attributes().value("name").toString();
        const QString target = QStringLiteral("xl/") + targets.value(xml.attributes().value("r:id").toString());
        sheet.rows = ReadRows(Part(parts, target), target, shared);
        sheets.push_back(std::move(sheet));
    }
    CheckXml(xml, name);
    return sheets;
}
