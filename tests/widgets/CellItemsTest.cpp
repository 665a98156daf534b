/*
 * Checks what CellItems::Make turns a value into: the item's text, its icon and its data roles.
 * Each test builds a Model::CellValue by hand, lets Item make and own the table item, and reads
 * the roles back, so no table or case is needed. Values with bytes run through one table of kinds,
 * with and without keeping the bytes; values without bytes have a test of their own, as they are
 * expected to carry no tag.
 */
#include "widgets/CellItems.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTableWidgetItem>

#include <memory>

namespace {

// Encodes a real image in memory, so that the picture case has bytes that decode and its item gets
// an icon.
QByteArray PngPicture()
{
    QImage image(4, 3, QImage::Format_RGB32);
    // A new QImage's pixels are uninitialised until they are filled.
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::unique_ptr<QTableWidgetItem> Item(const Model::CellValue& value, bool keepBytes = false)
{
    return std::unique_ptr<QTableWidgetItem>(CellItems::Make(value, keepBytes));
}

// What the item of each kind of value shows and carries: its text, its icon, the tag, the cut mark of a value cut short
// and, when asked, the bytes.
TEST(CellItemsTest, EachValueKindMakesItsItem)
{
    const QByteArray png = PngPicture();
    const struct {
        const char* what;
        // Filled in the order type tag, plain bytes, shown text, cut mark.
        Model::CellValue value;
        // A picture has an icon only if its bytes decode: the two cases with tag 5 differ in
        // nothing else that matters here.
        bool icon;
        // Whether the bytes are kept when asked for; tags 1, 6 and 8 never keep them here.
        bool bytesKept;
    } cases[] = {
        { "text", { 1, QByteArray("k\0\0\0", 4), QStringLiteral("k"), {} }, false, false },
        { "rich text", { 2, QByteArray("r\0", 2), QStringLiteral("Data >>"), {} }, true, true },
        { "third text kind", { 3, QByteArray("r\0", 2), QStringLiteral("Data >>"), {} }, true, true },
        { "binary data", { 4, QByteArray("\x01\x02", 2), QStringLiteral("[BINARY DATA]"), {} }, false, true },
        { "picture", { 5, png, QString(), {} }, true, true },
        { "no picture", { 5, QByteArray("not a picture"), QString(), {} }, false, true },
        { "int", { 6, QByteArray(4, '\0'), QStringLiteral("0"), {} }, false, false },
        { "date-time", { 8, QByteArray(36, '\1'), QStringLiteral("02/13/2014 10:00:19"), {} }, false, false },
        { "text cut short", { 1, QByteArray("k\0", 2), QStringLiteral("k [cut here]"), QStringLiteral(" [cut here]") }, false,
            false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        for (bool keepBytes : { false, true }) {
            const auto item = Item(entry.value, keepBytes);
            EXPECT_EQ(item->text(), entry.value.text);
            EXPECT_EQ(item->type(), int(QTableWidgetItem::Type));
            EXPECT_EQ(!item->icon().isNull(), entry.icon);
            EXPECT_EQ(item->data(Qt::UserRole + 1), QVariant(entry.value.type));
            EXPECT_FALSE(item->data(Qt::UserRole).isValid());
            // Validity is checked besides the text, because an unset role also reads as an empty
            // string.
            EXPECT_EQ(item->data(CellItems::CutMarkRole).isValid(), !entry.value.cutMark.isEmpty());
            EXPECT_EQ(item->data(CellItems::CutMarkRole).toString(), entry.value.cutMark);
            if (keepBytes && entry.bytesKept)
                EXPECT_EQ(item->data(Qt::UserRole + 2).toByteArray(), entry.value.plain);
            else
                EXPECT_FALSE(item->data(Qt::UserRole + 2).isValid());
        }
    }
}

// A value without bytes carries no tag: a stored empty value shows nothing at all, a tree item's name its text.
TEST(CellItemsTest, AValueWithoutBytesIsItsTextAlone)
{
    for (int tag : { 0, 1, 5, 9 }) {
        const auto empty = Item({ tag, QByteArray(), QString(), {} }, true);
        // The role is read directly, as text() gives an empty string for an unset value and for an
        // empty one alike.
        EXPECT_FALSE(empty->data(Qt::DisplayRole).isValid()) << tag;
        EXPECT_FALSE(empty->data(Qt::UserRole + 1).isValid()) << tag;
        EXPECT_FALSE(empty->data(Qt::UserRole + 2).isValid()) << tag;
    }
    const auto named = Item({ 0, QByteArray(), QStringLiteral("Contacts"), {} });
    EXPECT_EQ(named->text(), QStringLiteral("Contacts"));
    EXPECT_TRUE(named->icon().isNull());
    EXPECT_FALSE(named->data(Qt::UserRole + 1).isValid());
}

} // namespace
