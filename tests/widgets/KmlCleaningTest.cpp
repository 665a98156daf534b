/*
 * Checks that CleanKml drops references to outside resources from a KML text, keeps the rest, and
 * returns no value for text that is not well-formed XML. The first test wraps small bodies in one
 * shared document frame and compares input and output through Structure, which flattens XML to a
 * list of paths, so differences in formatting do not count. Structure sees local names only, so a
 * second test reads namespaces and prefixes directly.
 */
#include "widgets/KmlCleaning.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QXmlStreamReader>

#include <string>
#include <vector>

namespace {

// The atom prefix is declared on the root because some bodies use it; without it they would not
// parse.
const QString Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                     "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:atom=\"http://www.w3.org/2005/Atom\">"
                     "<Document>";
const QString Tail = "</Document></kml>";

QString Document(const QString& body)
{
    return Head + body + Tail;
}

// Every element as its path, every attribute and every non-blank text under its element's path, in document
// order: what a map reads from the document, whatever the writer's formatting.
QStringList Structure(const QString& xml)
{
    // For a Placemark named Kept the list ends with kml/Document/Placemark,
    // kml/Document/Placemark/name and kml/Document/Placemark/name=Kept.
    QXmlStreamReader reader(xml);
    QStringList path;
    QStringList structure;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            path << reader.name().toString();
            // The element gets an entry of its own even when it is empty, so an emptied Icon
            // differs from a removed one.
            structure << path.join('/');
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                structure << path.join('/') + "/@" + attribute.name() + "=" + attribute.value();
            break;
        case QXmlStreamReader::EndElement:
            // The reader reports an end for a self-closed element too, so each push has its pop
            // and the path stays in step.
            path.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // Text arrives with entities resolved and CDATA unwrapped, so the writer may escape a
            // description in either way.
            if (!reader.isWhitespace())
                structure << path.join('/') + "=" + reader.text();
            break;
        default:
            break;
        }
    }
    // atEnd() is also true after a parse error, so without this check a document cut short would
    // pass for a complete one. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return structure;
}

TEST(KmlCleaningTest, WhatNamesAnOutsideResourceIsRemovedAndTheRestKept)
{
    // An empty cleanedBody means that the body must come back unchanged.
    struct Case {
        const char* what;
        QString body;
        QString cleanedBody;
    };
    // A NetworkLink goes as a whole, while an Icon or Link loses its href and stays, with other
    // children such as refreshMode or state. A styleUrl goes when it names another file, even
    // after a leading space, and stays when it is a bare fragment such as #own. The address inside
    // the CDATA description also stays, since there it is plain text and not markup.
    const Case cases[] = {
        { "network link",
            "<NetworkLink><name>Feed</name><Link><href>http://127.0.0.1:8/feed.kml</href></Link></NetworkLink>"
            "<Placemark><name>Kept</name></Placemark>",
            "<Placemark><name>Kept</name></Placemark>" },
        { "icon style icon",
            "<Style id=\"s\"><IconStyle><scale>1.1</scale><Icon><href>http://127.0.0.1:8/pin.png</href></Icon>"
            "</IconStyle></Style>",
            "<Style id=\"s\"><IconStyle><scale>1.1</scale><Icon/></IconStyle></Style>" },
        { "overlay icon",
            "<GroundOverlay><name>Plan</name><Icon><href>plan.jpg</href><refreshMode>onInterval</refreshMode></Icon>"
            "<LatLonBox><north>1</north><south>0</south><east>1</east><west>0</west></LatLonBox></GroundOverlay>",
            "<GroundOverlay><name>Plan</name><Icon><refreshMode>onInterval</refreshMode></Icon>"
            "<LatLonBox><north>1</north><south>0</south><east>1</east><west>0</west></LatLonBox></GroundOverlay>" },
        { "item icon",
            "<Style id=\"l\"><ListStyle><ItemIcon><state>open</state><href>http://127.0.0.1:8/i.png</href>"
            "</ItemIcon></ListStyle></Style>",
            "<Style id=\"l\"><ListStyle><ItemIcon><state>open</state></ItemIcon></ListStyle></Style>" },
        { "model link",
            "<Placemark><name>House</name><Model><Link><href>http://127.0.0.1:8/house.dae</href></Link>"
            "<Location><longitude>1</longitude><latitude>2</latitude></Location></Model></Placemark>",
            "<Placemark><name>House</name><Model><Link/>"
            "<Location><longitude>1</longitude><latitude>2</latitude></Location></Model></Placemark>" },
        { "target reference",
            "<Placemark><Model><ResourceMap><Alias><targetHref>http://127.0.0.1:8/t.jpg</targetHref>"
            "<sourceHref>t.jpg</sourceHref></Alias></ResourceMap></Model></Placemark>",
            "<Placemark><Model><ResourceMap><Alias><sourceHref>t.jpg</sourceHref></Alias></ResourceMap></Model>"
            "</Placemark>" },
        { "reference attribute",
            "<atom:link href=\"http://127.0.0.1:8/\" rel=\"related\"/><atom:author><atom:name>Examiner</atom:name>"
            "</atom:author>",
            "<atom:link rel=\"related\"/><atom:author><atom:name>Examiner</atom:name></atom:author>" },
        { "style of another file",
            "<Placemark><name>A</name><styleUrl>http://127.0.0.1:8/styles.kml#s</styleUrl></Placemark>"
            "<Placemark><name>B</name><styleUrl> styles.kml#s</styleUrl></Placemark>"
            "<StyleMap id=\"m\"><Pair><key>normal</key><styleUrl>other.kml#n</styleUrl></Pair></StyleMap>",
            "<Placemark><name>A</name></Placemark><Placemark><name>B</name></Placemark>"
            "<StyleMap id=\"m\"><Pair><key>normal</key></Pair></StyleMap>" },
        { "what stays",
            "<name>Case 7 – Ålesund</name><Style id=\"own\"><LineStyle><color>ff0000ff</color></LineStyle></Style>"
            "<StyleMap id=\"m\"><Pair><key>normal</key><styleUrl>#own</styleUrl></Pair></StyleMap>"
            "<Folder><name>Track</name><Placemark id=\"p1\"><name>Home &amp; work</name>"
            "<description><![CDATA[<b>Stop</b> <a href=\"http://127.0.0.1:8/\">here</a>]]></description>"
            "<TimeStamp><when>2009-05-01T10:00:00Z</when></TimeStamp><styleUrl>#own</styleUrl>"
            "<Point><coordinates>10.75,59.91,0</coordinates></Point></Placemark>"
            "<Placemark><TimeSpan><begin>2009-05-01</begin><end>2009-05-02</end></TimeSpan><styleUrl>#m</styleUrl>"
            "<LineString><coordinates>10.7,59.9,0 10.8,59.95,0</coordinates></LineString></Placemark></Folder>",
            "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> cleaned = CleanKml(Document(c.body));
        // ASSERT and not EXPECT, since the value is dereferenced below; a refusal here ends the
        // test, and the later cases do not run.
        ASSERT_TRUE(cleaned.has_value());
        const QString expected = Document(c.cleanedBody.isEmpty() ? c.body : c.cleanedBody);
        // Joining by line breaks makes a failure show which path differs.
        EXPECT_EQ(Structure(*cleaned).join('\n').toStdString(), Structure(expected).join('\n').toStdString());
    }
}

TEST(KmlCleaningTest, NamespacesAndTheirPrefixesStay)
{
    // The link loses its href but must itself remain, as it is the element that carries the
    // prefix.
    const std::optional<QString> cleaned = CleanKml(Document("<atom:link href=\"x\"/><Placemark/>"));
    ASSERT_TRUE(cleaned.has_value());
    QXmlStreamReader reader(*cleaned);
    std::vector<std::string> elements;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            elements.push_back((reader.namespaceUri() + " " + reader.qualifiedName()).toStdString());
    }
    // Each entry is the namespace, a space and the name with its prefix. A writer that kept the
    // namespace but made up another prefix would pass in Structure and fail here.
    EXPECT_EQ(elements,
        (std::vector<std::string> { "http://www.opengis.net/kml/2.2 kml", "http://www.opengis.net/kml/2.2 Document",
            "http://www.w3.org/2005/Atom atom:link", "http://www.opengis.net/kml/2.2 Placemark" }));
}

TEST(KmlCleaningTest, TextThatIsNotWellFormedIsRefused)
{
    // In turn: no root element, bare text, elements left open, a second root, an entity without a
    // declaration, and a wrong end tag inside a styleUrl, the element whose text decides whether
    // it is kept.
    const QString texts[] = {
        "",
        "Placemarks: none",
        "<kml><Document><name>open</name></kml>",
        "<kml><Document></Document></kml><kml/>",
        "<kml>&undeclared;</kml>",
        Head + "<Placemark><styleUrl>#a<b></styleUrl></Placemark>" + Tail,
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // Refusal means no value at all, not the part that was read before the error.
        EXPECT_FALSE(CleanKml(text).has_value());
    }
}

} // namespace
