/*
 * Reads an .xlsx workbook into memory as cell texts and kinds. ReadWorkbook unpacks the whole zip,
 * then collects the relationship targets, shared strings and date styles, since the sheets and
 * cells refer to these only by identifier or index. It then walks the sheet elements in order and
 * hands the XML of each to ReadRows, which places a cell with ColumnOf, takes its raw text from
 * CellText and passes dates and numbers through DateText and NumberText. A missing required part
 * or malformed XML throws std::runtime_error.
 */
#include "tests/plugins/XlsxReader.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDateTime>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

using Parts = QMap<QString, QByteArray>;

// Maps the path of an entry inside the zip to its bytes; of entries with the same path the last
// one wins.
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
        // The entry belongs to the archive and is reused by the next header read, so its name is
        // copied here.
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

// A reader that meets an error also reports that it is at the end, so the parsing loops stop
// quietly on malformed XML; the check after the loop turns that into an exception.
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
        // One string per si keeps the list in step with the indexes that cells store, even when an
        // si is empty. Text split over several t elements is joined: "ab" and "c" give "abc".
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(QString());
        else if (xml.isStartElement() && xml.name() == QLatin1String("t") && !strings.isEmpty())
            strings.last() += xml.readElementText();
    }
    CheckXml(xml, name);
    return strings;
}

// The cell styles (indexes of cellXfs) whose number format shows a date: a built-in date format or a
// format of the workbook's own with a year or a day in it.
QSet<int> DateStyles(const Parts& parts)
{
    const QString name = QStringLiteral("xl/styles.xml");
    QSet<int> dateFormats { 14, 15, 16, 17, 18, 19, 20, 21, 22 };
    QSet<int> styles;
    if (!parts.contains(name))
        return styles;
    // One pass is enough because a stylesheet puts its numFmt elements before cellXfs, so the
    // workbook's own date formats are known when an xf refers to them.
    QXmlStreamReader xml(parts.value(name));
    bool inCellStyles = false;
    int style = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt")) {
            const QString code = xml.attributes().value("formatCode").toString().toLower();
            if (code.contains(QLatin1String("yy")) || code.contains(QLatin1String("dd")))
                dateFormats.insert(xml.attributes().value("numFmtId").toInt());
        } else if (xml.name() == QLatin1String("cellXfs")) {
            // True from the start tag of cellXfs to its end tag, so the xf elements of
            // cellStyleXfs are not counted and style stays the index that a cell's s attribute
            // holds.
            inCellStyles = xml.isStartElement();
        } else if (inCellStyles && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
            if (dateFormats.contains(xml.attributes().value("numFmtId").toInt()))
                styles.insert(style);
            ++style;
        }
    }
    CheckXml(xml, name);
    return styles;
}

// A date serial number of the 1900 date system, which counts the 29th of February 1900 that never was.
QString DateText(const QString& serialText)
{
    const double serial = serialText.toDouble();
    const double days = std::floor(serial);
    // Serials from 61 on have counted the false day, so their epoch lies a day earlier: 59 gives
    // 02/28/1900 and 61 gives 03/01/1900.
    const QDate epoch = days >= 61 ? QDate(1899, 12, 30) : QDate(1899, 12, 31);
    // The fraction is the part of the day gone by, rounded to milliseconds since a double rarely
    // holds it exactly: 45292.5 becomes 01/01/2024 12:00:00. UTC keeps local clock changes out.
    const QDateTime value(epoch.addDays(static_cast<qint64>(days)),
        QTime(0, 0).addMSecs(static_cast<int>(std::llround((serial - days) * 86400000.0))), Qt::UTC);
    return value.toString(
        value.time().msec() ? QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz") : QStringLiteral("MM/dd/yyyy hh:mm:ss"));
}

// A number as its shortest text: an integer as its digits, whatever form the file wrote it in.
QString NumberText(const QString& stored)
{
    const double number = stored.toDouble();
    // The bound lies below 2^63, about 9.22e18, so the cast cannot overflow. "1.5E3" gives 1500;
    // fractions and larger values get the shortest form that reads back as the same double.
    if (std::trunc(number) == number && std::fabs(number) < 9.2e18)
        return QString::number(static_cast<qlonglong>(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// Reads the letters as base 26 digits from 1 to 26 and counts columns from 0: "AB12" gives 1 * 26
// + 2 - 1 = 27. The row digits end the loop.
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
    // Matches do not overlap, so the underscore that ends one escape cannot start another:
    // _x005F_x000D_ gives the literal text _x000D_, not a carriage return.
    for (auto match = escape.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        plain += text.mid(done, found.capturedStart() - done);
        plain += QChar(found.captured(1).toUShort(nullptr, 16));
        done = found.capturedEnd();
    }
    return plain + text.mid(done);
}

// Expects the reader on the start tag of c and leaves it on the end tag, so that ReadRows can go
// on to the next cell. Children other than v and is, such as a formula, are skipped.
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

void ReadRows(
    Worksheet& sheet, const QByteArray& data, const QString& part, const QStringList& shared, const QSet<int>& dateStyles)
{
    std::vector<QStringList>& rows = sheet.rows;
    std::vector<std::vector<CellKind>>& kinds = sheet.kinds;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("row"))
            continue;
        const int row = xml.attributes().value("r").toInt() - 1;
        if (row < 0)
            throw std::runtime_error("row without number in " + part.toStdString());
        // The file may leave out empty rows, so the row number decides the place: r="3" right
        // after row 1 grows both vectors to 3 and leaves index 1 empty.
        if (static_cast<int>(rows.size()) <= row) {
            rows.resize(row + 1);
            kinds.resize(row + 1);
        }
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("c")) {
                xml.skipCurrentElement();
                continue;
            }
            // The attributes are read before CellText, which moves the reader past this start tag.
            const int column = ColumnOf(xml.attributes().value("r").toString());
            const QString type = xml.attributes().value("t").toString();
            const bool dated = dateStyles.contains(xml.attributes().value("s").toInt());
            const QString text = CellText(xml, type, shared);
            const bool number = type.isEmpty() || type == QLatin1String("n");
            const CellKind kind = text.isEmpty() ? CellKind::Blank
                : !number                        ? CellKind::Text
                : dated                          ? CellKind::Date
                                                 : CellKind::Number;
            QStringList& cells = rows[row];
            std::vector<CellKind>& cellKinds = kinds[row];
            // Cells that the file leaves out are filled in as blanks, which keeps the texts and
            // the kinds of a row equally long.
            while (cells.size() <= column) {
                cells.append(QString());
                cellKinds.push_back(CellKind::Blank);
            }
            cells[column] = kind == CellKind::Date ? DateText(text) : kind == CellKind::Number ? NumberText(text) : text;
            cellKinds[column] = kind;
        }
    }
    CheckXml(xml, part);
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

// Rows differ in length, so the column is checked against its own row; a place outside the stored
// cells counts as blank.
CellKind Worksheet::KindAt(size_t row, int column) const
{
    if (row >= kinds.size() || column < 0 || column >= static_cast<int>(kinds[row].size()))
        return CellKind::Blank;
    return kinds[row][static_cast<size_t>(column)];
}

std::vector<Worksheet> ReadWorkbook(const QString& path)
{
    const Parts parts = Unpack(path);
    const QMap<QString, QString> targets = WorkbookTargets(parts);
    const QStringList shared = SharedStrings(parts);
    const QSet<int> dateStyles = DateStyles(parts);
    const QString name = QStringLiteral("xl/workbook.xml");
    std::vector<Worksheet> sheets;
    QXmlStreamReader xml(Part(parts, name));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        Worksheet sheet;
        sheet.name = xml.attributes().value("name").toString();
        // Targets are taken as relative to xl/, so "worksheets/sheet1.xml" names the part
        // "xl/worksheets/sheet1.xml". An unknown identifier leaves just "xl/", for which Part
        // throws.
        const QString target = QStringLiteral("xl/") + targets.value(xml.attributes().value("r:id").toString());
        ReadRows(sheet, Part(parts, target), target, shared, dateStyles);
        sheets.push_back(std::move(sheet));
    }
    CheckXml(xml, name);
    return sheets;
}
