#include "resources/EditionResources.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <string>
#include <vector>

namespace {

struct Key {
    QString context;
    QString source;
    QString disambiguation;
};

std::string Describe(const Key& key)
{
    return (key.context + " / " + key.source + " [" + key.disambiguation + "]").toStdString();
}

// Every literal key the code translates, as lupdate lists it from the source folders.
std::vector<Key> KeysInCode()
{
    QTemporaryDir folder;
    const QString listing = folder.filePath(QStringLiteral("keys.ts"));
    // Headers are included from the source root; lupdate finds them there and so knows the namespaces of classes.
    QStringList arguments { QStringLiteral("-silent"), QStringLiteral("-recursive"), QStringLiteral("-extensions"),
        QStringLiteral("cpp,h"), QStringLiteral("-I"), QStringLiteral(VKR_SOURCE_ROOT) };
    const QDir root(QStringLiteral(VKR_SOURCE_ROOT));
    for (const QString& sourceFolder : QStringLiteral(VKR_SOURCE_FOLDERS).split(',')) {
        if (root.exists(sourceFolder))
            arguments.append(root.filePath(sourceFolder));
    }
    arguments << QStringLiteral("-ts") << listing;
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lupdate.start(QStringLiteral(VKR_LUPDATE), arguments);
    if (!lupdate.waitForFinished(60000) || lupdate.exitCode() != 0) {
        ADD_FAILURE() << "lupdate failed: " << lupdate.errorString().toStdString();
        return {};
    }
    QFile file(listing);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "lupdate wrote no listing";
        return {};
    }
    std::vector<Key> keys;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("message"))
            keys.push_back({ context, {}, {} });
        else if (xml.isStartElement() && xml.name() == QLatin1String("source"))
            keys.back().source = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("comment"))
            keys.back().disambiguation = xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return keys;
}

// The menus whose English source texts show in every edition: their files hold no entries for them.
bool LeftUntranslated(const Key& key)
{
    return key.context == QLatin1String("CustomTableWidget")
        || (key.context == QLatin1String("Controls::GalleryView") && key.disambiguation == QLatin1String("ContextMenu"));
}

// The contexts of the edition views, which only their own edition's file translates: the program makes such a view
// only in its edition.
struct EditionContext {
    const char* context;
    int edition;
};

const EditionContext EditionContexts[] = {
    { "ModelViewController::MVC_View_QFP", 1 },
    { "ModelViewController::MVC_View_KRBOX", 2 },
    { "ModelViewController::MVC_View_TK", 3 },
};

// Whether the edition's file translates the key: every edition's does, but for another edition's view.
bool TranslatedIn(const Key& key, int edition)
{
    for (const EditionContext& own : EditionContexts) {
        if (key.context == QLatin1String(own.context))
            return own.edition == edition;
    }
    return !LeftUntranslated(key);
}

TEST(TranslationKeysTest, EveryKeyOfTheCodeIsInEveryEditionsFile)
{
    const std::vector<Key> keys = KeysInCode();
    ASSERT_FALSE(keys.empty()) << "lupdate listed no key at all";
    for (const auto& edition : Resources::Editions()) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(Resources::TranslationPath(edition))) << edition.translationFile;
        for (const Key& key : keys) {
            const QByteArray disambiguation = key.disambiguation.toUtf8();
            // As the program looks it up: a disambiguation the file lacks falls back to the entry without one.
            const QString text = translator.translate(key.context.toUtf8().constData(), key.source.toUtf8().constData(),
                disambiguation.isEmpty() ? nullptr : disambiguation.constData());
            if (TranslatedIn(key, edition.code)) {
                EXPECT_FALSE(text.isEmpty()) << edition.translationFile << " lacks " << Describe(key);
            } else {
                EXPECT_TRUE(text.isEmpty()) << edition.translationFile << " has an entry for " << Describe(key);
            }
        }
    }
}

} // namespace
