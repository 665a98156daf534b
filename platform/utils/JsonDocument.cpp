/*
 * Checks JSON text for repeated keys before handing it to Qt's parser. HasRepeatedJsonKey walks
 * the bytes once with a stack of open containers, and ReadString decodes the strings it meets. The
 * walk is no validator: it gives up with false on a broken string or a stray closing bracket, and
 * ParseOutsideJson then lets Qt report the error.
 */
#include "platform/utils/JsonDocument.h"

#include <QSet>
#include <QString>
#include <QVector>

namespace Utils {

namespace {

    // One open object or array. Keys are kept per container, so {"a":{"a":1}} holds no repeat. For
    // an array expectsKey stays false, so its strings are not taken for keys.
    struct Container {
        bool isObject = false;
        bool expectsKey = false;
        QSet<QString> keys;
    };

    // Decodes the string that starts after the quote at `at`; leaves `at` on its closing quote. False when the
    // string is cut or carries a broken escape.
    bool ReadString(const QByteArray& json, int& at, QString& text)
    {
        // Start of the run of plain bytes not yet copied; a run is decoded as UTF-8 in one piece
        // when an escape or the closing quote ends it.
        int segment = at;
        for (; at < json.size(); ++at) {
            const char byte = json.at(at);
            if (byte == '"') {
                text += QString::fromUtf8(json.constData() + segment, at - segment);
                return true;
            }
            if (byte != '\\')
                continue;
            text += QString::fromUtf8(json.constData() + segment, at - segment);
            if (++at >= json.size())
                return false;
            const char escaped = json.at(at);
            if (escaped == 'u') {
                if (at + 4 >= json.size())
                    return false;
                bool ok = false;
                const ushort unit = json.mid(at + 1, 4).toUShort(&ok, 16);
                if (!ok)
                    return false;
                // Units are appended singly, so a surrogate pair written as two escapes joins up
                // in the text.
                text += QChar(unit);
                at += 4;
            } else {
                // The two tables run in parallel: 'n' is at index 5 of From, and To[5] is the line
                // feed.
                static const QByteArray From("\"\\/bfnrt");
                static const char To[] = "\"\\/\b\f\n\r\t";
                const int index = From.indexOf(escaped);
                if (index < 0)
                    return false;
                text += QLatin1Char(To[index]);
            }
            segment = at + 1;
        }
        return false;
    }

} // namespace

bool HasRepeatedJsonKey(const QByteArray& json)
{
    QVector<Container> open;
    for (int at = 0; at < json.size(); ++at) {
        switch (json.at(at)) {
        case '{':
            open.append(Container { true, true, {} });
            break;
        case '[':
            open.append(Container {});
            break;
        case '}':
        case ']':
            if (open.isEmpty())
                return false;
            open.removeLast();
            break;
        case ',':
            // A comma inside an array separates values, so it leaves expectsKey alone.
            if (!open.isEmpty() && open.last().isObject)
                open.last().expectsKey = true;
            break;
        case '"': {
            QString text;
            ++at;
            if (!ReadString(json, at, text))
                return false;
            if (!open.isEmpty() && open.last().expectsKey) {
                Container& object = open.last();
                object.expectsKey = false;
                if (object.keys.contains(text))
                    return true;
                object.keys.insert(text);
            }
            break;
        }
        default:
            break;
        }
    }
    return false;
}

QJsonDocument ParseOutsideJson(const QByteArray& json, QString& problem)
{
    problem.clear();
    if (HasRepeatedJsonKey(json)) {
        problem = QStringLiteral("a key repeated in one object");
        return QJsonDocument();
    }
    QJsonParseError error {};
    QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        problem = QStringLiteral("at offset %1: %2").arg(error.offset).arg(error.errorString());
    return document;
}

} // namespace Utils
