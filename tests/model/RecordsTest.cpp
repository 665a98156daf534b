#include "model/IModel.h"
#include "model/records/AcquisitionResult.h"
#include "model/records/BookmarkData.h"
#include "model/records/CaseInfo.h"
#include "model/records/SearchResult.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QVariant>

namespace {

// Icons need a GUI application; the test main makes none.
void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "model_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

QIcon RedIcon()
{
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

TEST(RecordsTest, DefaultBookmarkHasNoIdentifiersAndAnEmptyItem)
{
    const Model::BookmarkData bookmark;
    EXPECT_TRUE(bookmark.name.isEmpty());
    EXPECT_TRUE(bookmark.description.isEmpty());
    EXPECT_EQ(bookmark.item.type(), 0);
    EXPECT_TRUE(bookmark.item.text().isEmpty());
    EXPECT_EQ(bookmark.cellId, -1);
    EXPECT_EQ(bookmark.rowId, -1);
    EXPECT_EQ(bookmark.itemId, -1);
    EXPECT_EQ(bookmark.bookmarkId, -1);
}

TEST(RecordsTest, CopiedBookmarkOwnsACopyOfItsItem)
{
    EnsureGuiApplication();
    Model::BookmarkData original;
    original.name = QStringLiteral("Call");
    original.item.setText(QStringLiteral("+41 79 000 00 00"));
    original.item.setIcon(RedIcon());
    original.cellId = 7;

    Model::BookmarkData copy = original;
    original.item.setText(QStringLiteral("changed"));
    original.item.setIcon(QIcon());

    EXPECT_EQ(copy.name, QStringLiteral("Call"));
    EXPECT_EQ(copy.item.text(), QStringLiteral("+41 79 000 00 00"));
    EXPECT_FALSE(copy.item.icon().isNull());
    EXPECT_EQ(copy.cellId, 7);

    Model::BookmarkData assigned;
    assigned = copy;
    EXPECT_EQ(assigned.item.text(), copy.item.text());
    EXPECT_FALSE(assigned.item.icon().isNull());
}

TEST(RecordsTest, CaseInformationCopiesAllFifteenFieldsInOrder)
{
    Model::CaseInfo info;
    QString* fields[] = {&info.caseNumber, &info.evidenceNumber, &info.company, &info.deviceInformation,
                         &info.examiner, &info.address1, &info.address2, &info.city, &info.state, &info.zip,
                         &info.country, &info.phone, &info.fax, &info.email, &info.examinerNotes};
    for (int i = 0; i < 15; ++i)
        *fields[i] = QString::number(i);
    Model::CaseInfo copy;
    copy = info;
    const QString* copied[] = {&copy.caseNumber, &copy.evidenceNumber, &copy.company, &copy.deviceInformation,
                               &copy.examiner, &copy.address1, &copy.address2, &copy.city, &copy.state, &copy.zip,
                               &copy.country, &copy.phone, &copy.fax, &copy.email, &copy.examinerNotes};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(*copied[i], QString::number(i));
}

TEST(RecordsTest, RecordsTravelAsMetatypes)
{
    Model::AcquisitionResult result;
    result.duration = QStringLiteral("00:00:05");
    result.features.append({QStringLiteral("Contacts"), 1, QStringLiteral("ok"), 3});
    const QVariant carried = QVariant::fromValue(result);
    const auto back = carried.value<Model::AcquisitionResult>();
    EXPECT_EQ(back.duration, result.duration);
    ASSERT_EQ(back.features.size(), 1);
    EXPECT_EQ(back.features[0].acquisitionResultId, 3);

    Model::SearchResult hit;
    hit.term = QStringLiteral("word");
    hit.rowIndex = 4;
    const auto hitBack = QVariant::fromValue(hit).value<Model::SearchResult>();
    EXPECT_EQ(hitBack.term, hit.term);
    EXPECT_EQ(hitBack.rowIndex, 4);
    EXPECT_EQ(hitBack.binaryId, -1);

    EXPECT_NE(qRegisterMetaType<Model::CaseInfo>("Model::CaseInfo"), 0);
    EXPECT_NE(qRegisterMetaType<Model::BookmarkData>("Model::BookmarkData"), 0);
}

TEST(RecordsTest, ModelInterfaceSlotsAreCallableByName)
{
    Model::IModel model;
    EXPECT_TRUE(QMetaObject::invokeMethod(&model, "slotFillAllModels"));
    EXPECT_GE(model.metaObject()->indexOfSlot("slotGetTable(int,Model::GridTableCopy*)"), 0);
}
