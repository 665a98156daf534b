/*
 * Turns one call argument into a short text that is the same on every run, so that a noted call
 * can be compared as a string. Records give the one or two fields that tell them apart, enums
 * their number, and pointers only whether they are set. Lists go through the overload of their
 * items, joined by a separator of their own.
 */
#include "tests/mvc/support/CallText.h"

#include "platform/settings/Settings.h"

QString ArgText(int value)
{
    return QString::number(value);
}

QString ArgText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString ArgText(const QString& text)
{
    return text;
}

// Whole seconds only: 01:02:03.456 reads "01:02:03", and an invalid time gives an empty text.
QString ArgText(const QTime& time)
{
    return time.toString(QStringLiteral("hh:mm:ss"));
}

// Two lowercase hex digits a byte, so bytes 0x01 0xFF read "01ff" and unprintable ones stay
// visible.
QString ArgText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QString ArgText(const QPixmap& pixmap)
{
    return QStringLiteral("%1x%2").arg(pixmap.width()).arg(pixmap.height());
}

QString ArgText(const Autodetect::DeviceInfo& device)
{
    return QString::fromStdU16String(device.GetPath());
}

QString ArgText(const PluginManager::Status& status)
{
    return QString::number(status.code);
}

QString ArgText(const PluginManager::InternalInfo& info)
{
    return QStringLiteral("%1 %2").arg(info.GetPluginId()).arg(QString::fromStdU16String(info.GetFeatureName()));
}

// An address would differ from run to run, so only its presence is told.
QString ArgText(Model::DatabaseModel* database)
{
    return database ? QStringLiteral("case") : QStringLiteral("null");
}

QString ArgText(ModelViewController::DataBaseModelState state)
{
    return QString::number(static_cast<int>(state));
}

QString ArgText(ModelViewController::MessageIcon icon)
{
    return QString::number(static_cast<int>(icon));
}

QString ArgText(const Settings& settings)
{
    return settings.GetStoredCasesFolder();
}

QString ArgText(const std::shared_ptr<QDialog>& dialog)
{
    return dialog ? QStringLiteral("dialog") : QStringLiteral("null");
}

QString ArgText(const Model::CaseInfo& caseInfo)
{
    return caseInfo.caseNumber;
}

QString ArgText(const Model::SearchResult& hit)
{
    return hit.term;
}

QString ArgText(const Model::BookmarkData& bookmark)
{
    return bookmark.name;
}

QString ArgText(const Model::AcquisitionResult& result)
{
    QStringList features;
    for (const auto& feature : result.features)
        features.append(feature.name);
    // An empty field still keeps its space, so the later fields hold their positions.
    return QStringList { result.duration, result.action, result.result, result.advice, features.join(QLatin1Char(',')) }.join(
        QLatin1Char(' '));
}

QString ArgText(const ModelViewController::GridModel& grid)
{
    return QStringLiteral("%1#%2").arg(grid.name).arg(grid.gridId);
}

QString ArgText(const QList<QHash<QString, QString>>& properties)
{
    // Each hash comes out sorted by the header's template; two of them read "a=1,b=2;a=3".
    QStringList texts;
    for (const auto& property : properties)
        texts.append(ArgText(property));
    return texts.join(QLatin1Char(';'));
}
