/*
 * Builds the one-line text of a call from its name and its arguments. CallLine hands each argument
 * to ArgText, where overload resolution picks the form for its type. The container templates call
 * ArgText again for their items, so nested containers work as long as the innermost type has an
 * overload.
 */
#pragma once

#include "autodetect/DeviceInfo.h"
#include "model/records/AcquisitionResult.h"
#include "model/records/CaseInfo.h"
#include "model/records/SearchResult.h"
#include "mvc/BookmarkData.h"
#include "mvc/DataBaseModelState.h"
#include "mvc/GridModel.h"
#include "mvc/MessageIcon.h"
#include "pluginmanager/contract/InternalInfo.h"
#include "pluginmanager/contract/Status.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <algorithm>
#include <memory>

class QDialog;
class Settings;
namespace Model {
class DatabaseModel;
}

// The text of each argument in a line that a scripted fake notes for a call.
QString ArgText(int value);
// Text must come as a QString: a bare literal converts to bool before it converts to QString, and
// would read "1".
QString ArgText(bool value);
QString ArgText(const QString& text);
QString ArgText(const QTime& time);
QString ArgText(const QByteArray& bytes);
QString ArgText(const QPixmap& pixmap);
QString ArgText(const Autodetect::DeviceInfo& device);
QString ArgText(const PluginManager::Status& status);
QString ArgText(const PluginManager::InternalInfo& info);
QString ArgText(Model::DatabaseModel* database);
QString ArgText(ModelViewController::DataBaseModelState state);
QString ArgText(ModelViewController::MessageIcon icon);
QString ArgText(const Settings& settings);
QString ArgText(const std::shared_ptr<QDialog>& dialog);
QString ArgText(const Model::CaseInfo& caseInfo);
QString ArgText(const Model::SearchResult& hit);
QString ArgText(const Model::BookmarkData& bookmark);
QString ArgText(const Model::AcquisitionResult& result);
QString ArgText(const ModelViewController::GridModel& grid);
QString ArgText(const QList<QHash<QString, QString>>& properties);

// Overloads for built-in types and for types of other namespaces must be declared above this
// template, since the lookup at instantiation adds only the argument's own namespaces. An empty
// vector gives an empty text.
template <typename Item> QString ArgText(const QVector<Item>& items)
{
    QStringList texts;
    for (const auto& item : items)
        texts.append(ArgText(item));
    return texts.join(QLatin1Char(','));
}

// Sorted by name, so that a line does not depend on the hash's order.
template <typename Value> QString ArgText(const QHash<QString, Value>& hash)
{
    QStringList texts;
    for (auto entry = hash.cbegin(); entry != hash.cend(); ++entry)
        texts.append(entry.key() + QLatin1Char('=') + ArgText(entry.value()));
    // Whole "name=value" texts are sorted, so {b: 2, a: 1} reads "a=1,b=2".
    std::sort(texts.begin(), texts.end());
    return texts.join(QLatin1Char(','));
}

// "name" for a call without arguments, otherwise "name" and the arguments' texts separated by "|".
template <typename... Args> QString CallLine(const char* name, const Args&... args)
{
    // Emptiness is judged by the number of arguments: CallLine("Show", 3, true) gives "Show 3|1",
    // while a single empty text still leaves "Show " with its space.
    const QStringList texts { ArgText(args)... };
    const QString call = QString::fromLatin1(name);
    return texts.isEmpty() ? call : call + QLatin1Char(' ') + texts.join(QLatin1Char('|'));
}
