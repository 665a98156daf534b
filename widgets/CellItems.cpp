/*
 * Turns a case's stored value into a table item, and an item into a plain map of roles and back.
 * Make fills the roles, Values copies out those that are set, and FromValues writes them into a
 * new item, which the caller owns like the one from Make.
 */
#include "widgets/CellItems.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTableWidgetItem>

#include <memory>

namespace CellItems {

namespace {

    // Value type tags (PluginManager::Value).
    enum Tag { Text2 = 2, Text3 = 3, Picture = 5 };

    const char* const RichTextIcon = ":/VelmoraKR/Resources/Images/text_rich.png";

    const int CaseItemRoles[]
        = { Qt::DisplayRole, Qt::DecorationRole, Qt::UserRole, Qt::UserRole + 1, Qt::UserRole + 2, CutMarkRole };

} // namespace

QTableWidgetItem* Make(const Model::CellValue& value, bool keepBytes)
{
    // A value without bytes leaves here, so it gets no cut mark either.
    if (value.plain.isEmpty())
        return value.text.isEmpty() ? new QTableWidgetItem() : new QTableWidgetItem(value.text);
    std::unique_ptr<QTableWidgetItem> item;
    if (value.type == Text2 || value.type == Text3)
        item = std::make_unique<QTableWidgetItem>(QIcon(QString::fromLatin1(RichTextIcon)), value.text);
    else if (value.type == Picture)
        item = std::make_unique<QTableWidgetItem>(QIcon(QPixmap::fromImage(QImage::fromData(value.plain))), value.text);
    else
        item = std::make_unique<QTableWidgetItem>(value.text);
    // The range includes tag 4, which gets no icon above but keeps its bytes.
    if (keepBytes && value.type >= Text2 && value.type <= Picture)
        item->setData(Qt::UserRole + 2, value.plain);
    item->setData(Qt::UserRole + 1, value.type);
    if (!value.cutMark.isEmpty())
        item->setData(CutMarkRole, value.cutMark);
    return item.release();
}

QMap<int, QVariant> Values(const QTableWidgetItem& item)
{
    QMap<int, QVariant> values;
    for (const int role : CaseItemRoles) {
        const QVariant value = item.data(role);
        // Unset roles are left out, so that FromValues does not set them on the copy.
        if (value.isValid())
            values.insert(role, value);
    }
    return values;
}

QTableWidgetItem* FromValues(const QMap<int, QVariant>& values)
{
    auto* item = new QTableWidgetItem();
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        item->setData(value.key(), value.value());
    return item;
}

} // namespace CellItems
