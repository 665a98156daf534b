// The gallery over a real case: pictures stored as a plug-in stores them, delivered page by page by the
// picture loader's worker thread, and opened full-size from the case.

#include "controls/GalleryView.h"
#include "controls/GraphicsItem.h"
#include "controls/GraphicsViewWidget.h"
#include "model/detect/DetectorWrapper.h"
#include "model/loaders/GraphicImageHolder.h"
#include "model/loaders/PixmapLoadThread.h"
#include "model/tree/INodeWrapper.h"
#include "pluginmanager/contract/INStream.h"
#include "tests/model/GridFixture.h"

#include <gtest/gtest.h>

#include <QTest>

#include <iterator>
#include <memory>
#include <vector>

using Controls::GalleryView;

namespace {

const int WaitMilliseconds = 20000;
const int PageSize = 2;
const QColor Background(26, 26, 26);

class GalleryOverCaseTest : public GridFixture {
protected:
    void TearDown() override
    {
        if (loader_) {
            loader_->Stop();
            loader_->wait();
            loader_.reset();
        }
        Model::DetectorWrapper::FreeInstance();
        GridFixture::TearDown();
    }

    // Stores the picture as a plug-in stores a file; its BINARIES ID.
    int StorePicture(const std::u16string& name, const QSize& size)
    {
        PluginManager::BinaryCallbacks* binary = nullptr;
        EXPECT_EQ(rootTable_->CreateBinary(rootTable_->Node.UserData, name.c_str(), &binary), 0);
        const QByteArray bytes = Png(size.width(), size.height());
        PluginManager::INStream* stream = binary->OpenStream(binary->Node.UserData, 2);
        stream->Write(std::vector<unsigned char>(bytes.begin(), bytes.end()));
        stream->Close();
        binary->Node.SetType(binary->Node.UserData, GalleryView::PictureNodeType);
        return static_cast<int>(static_cast<Model::INodeWrapper*>(binary->Node.UserData)->GetID());
    }

    // The loader wired to the gallery as the main window view wires it: the gallery is cleared before the first
    // thumbnail of each page and owns nothing of the loader's.
    void StartLoader(const std::vector<int>& binaryIds, GraphicsViewWidget& widget)
    {
        loader_ = std::make_unique<Model::PixmapLoadThread>(database_.get());
        QList<QPair<uint32_t, uint32_t>> items;
        for (int id : binaryIds)
            items.append({ static_cast<uint32_t>(id), 0 });
        loader_->SetItems(items);
        loader_->SetPageSize(PageSize);
        QObject::connect(loader_.get(), &Model::PixmapLoadThread::signalPixmapLoaded, &widget,
            [&widget](const QPixmap& pixmap, const QString& name, int position, int, int binaryId, int icon) {
                if (position % PageSize == 0)
                    widget.Clear();
                widget.AddItem(binaryId, pixmap, name, icon, true, Background, Qt::white);
            });
        QObject::connect(loader_.get(), &Model::PixmapLoadThread::signalPageLoaded, &widget,
            [this](int done, int) { pagesDone_.push_back(done); });
        loader_->start();
    }

    void WaitPages(size_t pages)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return pagesDone_.size() >= pages; }, WaitMilliseconds));
    }

    std::unique_ptr<Model::PixmapLoadThread> loader_;
    std::vector<int> pagesDone_;
};

} // namespace

TEST_F(GalleryOverCaseTest, PagesFromTheLoaderFillTheGalleryAndAPictureOpensFullSizeFromTheCase)
{
    // Pictures of 4:3 become the loader's 240 x 180 tiles, shown at 180 x 135 centred in their cells.
    const std::vector<QSize> sizes { { 320, 240 }, { 400, 300 }, { 480, 360 }, { 640, 480 }, { 360, 270 } };
    std::vector<int> files;
    for (size_t index = 0; index < sizes.size(); ++index)
        files.push_back(StorePicture(u"IMG_" + QString::number(index).toStdU16String() + u".png", sizes[index]));

    GraphicImageHolder holder;
    holder.SetModel(database_.get());
    GraphicsViewWidget widget;
    widget.SetImageHolder(&holder);
    widget.resize(1000, 700);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    GalleryView& view = *widget.GetView();
    ASSERT_EQ(view.GetColumns(), 4);

    StartLoader(files, widget);
    const QPoint tileOffset(30, 23);
    const struct {
        int firstFile;
        int thumbnails;
    } pages[] = { { 0, 2 }, { 2, 2 }, { 4, 1 } };
    for (size_t page = 0; page < std::size(pages); ++page) {
        if (page > 0)
            loader_->slotLoadNextPage();
        WaitPages(page + 1);
        ASSERT_EQ(view.GetItemCount(), pages[page].thumbnails) << page;
        for (int index = 0; index < pages[page].thumbnails; ++index) {
            const Controls::GraphicsItem& item = *view.GetItem(index);
            EXPECT_EQ(item.GetId(), files[pages[page].firstFile + index]);
            EXPECT_EQ(item.GetSize(), QSize(180, 135));
            EXPECT_EQ(item.pos().toPoint(), QPoint(20 + 240 * index, 15) + tileOffset) << page << " " << index;
        }
    }

    // The last page's picture, read from the case at its own size and centred: it fits into 960 x 650.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(view.GetItem(0)->sceneBoundingRect().center()));
    const Controls::GraphicsItem* shown = view.GetShownItem();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetPixmapSize(), sizes[4]);
    EXPECT_EQ(shown->sceneBoundingRect().size(), QSizeF(sizes[4]));
}
