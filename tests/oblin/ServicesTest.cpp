/*
 * Drives a LoaderWrapper through two behaviours: saving and restoring a service, and handing out
 * an identifier that lives in QSettings. The identifier tests share the application's settings, so
 * each puts SOFTWARE_GUID into the state it needs before asking for the identifier.
 */
#include "pluginmanager/LoaderWrapper.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QUuid>

TEST(ServicesTest, ABackedUpServiceCanBeRestoredOnce)
{
    LoaderWrapper loader;
    loader.SetService(9, u"1.0.1.7");
    EXPECT_EQ(loader.RestoreService(), 0);
    EXPECT_EQ(loader.BackUpService(), 1);
    loader.SetService(6, u"");
    EXPECT_EQ(loader.RestoreService(), 1);
    EXPECT_EQ(loader.RestoreService(), 0);
}

TEST(SoftwareIdTest, IsARandomUuidMadeOnceAndKeptInTheSettings)
{
    QSettings().remove("SOFTWARE_GUID");
    LoaderWrapper loader;
    const QString id = loader.GetSoftwareGuid();
    EXPECT_FALSE(QUuid::fromString(id).isNull()) << id.toStdString();
    EXPECT_EQ(QSettings().value("SOFTWARE_GUID").toString(), id);
    EXPECT_EQ(loader.GetSoftwareGuid(), id);

    // With the stored value gone, the same loader draws a new identifier, so the setting decides
    // and not a copy held by the object.
    QSettings().remove("SOFTWARE_GUID");
    EXPECT_NE(loader.GetSoftwareGuid(), id);
}

TEST(SoftwareIdTest, AKeptIdentifierIsUsedAndAMalformedOneReplaced)
{
    LoaderWrapper loader;
    const QString kept = QStringLiteral("6f1c2a9e-3b7d-4c55-9a0e-2d8f41b7c3e1");
    QSettings().setValue("SOFTWARE_GUID", kept);
    EXPECT_EQ(loader.GetSoftwareGuid(), kept);

    QSettings().setValue("SOFTWARE_GUID", "not an identifier");
    const QString replaced = loader.GetSoftwareGuid();
    EXPECT_FALSE(QUuid::fromString(replaced).isNull());
    EXPECT_EQ(QSettings().value("SOFTWARE_GUID").toString(), replaced);
}
