// KML documents that the map shows: whatever the document, the cleaned one names no resource outside itself.
#include "widgets/KmlCleaning.h"

#include <QXmlStreamReader>

namespace {

// Walks the start elements and stops at the first outside reference. Malformed XML also ends the
// walk, because atEnd() is true after a reader error, so only what precedes the error is judged.
bool NamesAnOutsideResource(const QString& kml)
{
    QXmlStreamReader reader(kml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = reader.name();
        if (name == QLatin1String("NetworkLink") || name == QLatin1String("href") || name == QLatin1String("targetHref"))
            return true;
        // name() leaves out the namespace prefix, so xlink:href counts as href here, on whatever
        // element it stands.
        for (const auto& attribute : reader.attributes()) {
            if (attribute.name() == QLatin1String("href"))
                return true;
        }
        // A style may only point into the same document: "#road" passes, "other.kml#road" does
        // not, nor does an empty text. Reading the text moves the reader on to the end tag, so
        // this check comes after the attributes.
        if (name == QLatin1String("styleUrl") && !reader.readElementText().trimmed().startsWith(QLatin1Char('#')))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto cleaned = CleanKml(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    if (cleaned && NamesAnOutsideResource(*cleaned))
        __builtin_trap();
    return 0;
}
