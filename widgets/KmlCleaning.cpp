/*
 * Copies a KML document token by token from an XML reader to an XML writer and leaves out what
 * refers to outside resources. CleanKml runs the loop; its skippedDepth counts the open elements
 * of a dropped subtree, and tokens inside one are not written. The loop also stops at malformed
 * input, with part of the text already written, so the result counts only once the reader is known
 * to have no error.
 */
#include "widgets/KmlCleaning.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The caller passes the name without its prefix, so these elements match in every namespace. Case
// matters in the comparison.
bool NamesOutsideResource(QStringView element)
{
    return element == QLatin1String("NetworkLink") || element == QLatin1String("href") || element == QLatin1String("targetHref");
}

bool IsStyleInsideDocument(const QString& styleUrl)
{
    // Blanks around the value do not affect the test: " #a " passes, "a.kml#b" does not.
    return styleUrl.trimmed().startsWith(QLatin1Char('#'));
}

void WriteStartElement(const QXmlStreamReader& reader, QXmlStreamWriter& writer)
{
    // Declared before the element, the namespaces apply to it and keep their prefixes.
    for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations()) {
        if (declaration.prefix().isEmpty())
            writer.writeDefaultNamespace(declaration.namespaceUri().toString());
        else
            writer.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
    }
    writer.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        // The name carries no prefix here either, so xlink:href is dropped just like a plain href.
        if (attribute.name() != QLatin1String("href"))
            writer.writeAttribute(attribute);
    }
}

} // namespace

std::optional<QString> CleanKml(const QString& kml)
{
    QXmlStreamReader reader(kml);
    QString cleaned;
    QXmlStreamWriter writer(&cleaned);
    int skippedDepth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument(
                reader.documentVersion().isEmpty() ? QStringLiteral("1.0") : reader.documentVersion().toString());
            break;
        case QXmlStreamReader::StartElement:
            // Inside a dropped element every start tag counts, whatever its name, so that the end
            // tags balance. A NetworkLink holding a Link holding an href takes the depth to 3, and
            // their three end tags bring it back to 0.
            if (skippedDepth > 0 || NamesOutsideResource(reader.name())) {
                ++skippedDepth;
            } else if (reader.name() == QLatin1String("styleUrl")) {
                const QString namespaceUri = reader.namespaceUri().toString();
                // This reads on to the element's end tag, so the EndElement case never sees that
                // tag. Hence writeTextElement writes both tags, and a dropped styleUrl must not
                // raise skippedDepth. The namespace is fetched first because the reader moves on
                // here.
                const QString styleUrl = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                if (IsStyleInsideDocument(styleUrl))
                    writer.writeTextElement(namespaceUri, QStringLiteral("styleUrl"), styleUrl);
            } else {
                WriteStartElement(reader, writer);
            }
            break;
        case QXmlStreamReader::EndElement:
            if (skippedDepth > 0)
                --skippedDepth;
            else
                writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (skippedDepth == 0) {
                if (reader.isCDATA())
                    writer.writeCDATA(reader.text().toString());
                else
                    writer.writeCharacters(reader.text().toString());
            }
            break;
        case QXmlStreamReader::Comment:
            if (skippedDepth == 0)
                writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        default:
            // A document type declaration, processing instructions and entity references name nothing that a
            // map needs.
            break;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return cleaned;
}
