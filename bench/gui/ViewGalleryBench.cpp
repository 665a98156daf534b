#include "bench/InputStallProbe.h"
#include "bench/StallProbe.h"
#include "bench/gui/Modes.h"
#include "controls/GalleryView.h"
#include "controls/GraphicsViewWidget.h"
#include "model/loaders/PixmapLoadThread.h"
#include "mvc/MVC_Constants.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/mvc/support/ScriptWorker.h"
#include "ui_VelmoraKR.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace GuiBench {

namespace {

    const int Pictures = 1000;
    const int PictureNodeType = 6;

    QPixmap Tile(int index)
    {
        QImage tile(Model::PixmapLoadThread::ThumbnailWidth, Model::PixmapLoadThread::ThumbnailHeight, QImage::Format_RGB32);
        tile.fill(QColor::fromHsv(index % 360, 160, 200));
        QPainter(&tile).drawText(tile.rect(), Qt::AlignCenter, QString::number(index));
        return QPixmap::fromImage(tile);
    }

} // namespace

// The picture page of the main window's view while the fake model's worker delivers 1,000 pictures a page at a
// time, as the picture loader does; the view's Next button pages forward to the last page, its Prev button back
// to the first, each once the page before has come.
int RunViewGallery()
{
    ViewWindow window;
    window.Window().resize(1280, 800);
    window.Window().show();
    Ui::VelmoraKRClass& form = window.Form();
    FakeCaseModel& model = window.Controller().model;
    const int perPage = ModelViewController::MVC_Constants::Instance()->picturesPerPage;
    const int pages = (Pictures + perPage - 1) / perPage;

    // The worker waits at each page's end for the view's request, as the loader does.
    QSemaphore requests;
    std::atomic<int> step { 0 };
    QObject::connect(&model, &FakeCaseModel::signalLoadNextPage, [&] {
        ++step;
        requests.release();
    });
    QObject::connect(&model, &FakeCaseModel::signalLoadPrevPage, [&] {
        --step;
        requests.release();
    });
    int requestsMade = 0;
    bool forward = true;
    bool backAtFirstPage = false;
    // After the view's own handling of the report: it has set the paging buttons, which decide the next request.
    QObject::connect(&model, &FakeCaseModel::signalGraphicViewPageLoaded, &window.View(), [&] {
        if (forward && !form.pushButtonNextPage->isEnabled())
            forward = false;
        QPushButton* button = forward ? form.pushButtonNextPage : form.pushButtonPrevPage;
        if (!button->isEnabled()) {
            backAtFirstPage = !forward;
            return;
        }
        ++requestsMade;
        button->click();
    });

    emit model.signalGraphicsModelsBeginChanging(Pictures);
    // The window has shown the picture page once, as it has when the examiner picks Graphics.
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    InputStallProbe probe;
    QElapsedTimer elapsed;
    elapsed.start();
    ScriptWorker worker;
    const int pageVisits = 2 * pages - 1;
    const bool finished = worker.OnWorker(
        [&] {
            for (int visit = 0; visit < pageVisits; ++visit) {
                const int page = step.load();
                const int first = page * perPage;
                const int end = std::min(first + perPage, Pictures);
                for (int index = first; index < end; ++index)
                    emit model.signalGraphicsModelsChanged(
                        index, Pictures, index + 1, Tile(index), QStringLiteral("IMG_%1.JPG").arg(index), PictureNodeType);
                emit model.signalGraphicViewPageLoaded(end, Pictures);
                if (visit + 1 < pageVisits)
                    requests.acquire();
            }
        },
        600 * 1000);
    // The last page's reports may still wait in the GUI thread's queue.
    const bool shownAll = finished && QTest::qWaitFor([&] { return backAtFirstPage; }, 60 * 1000);
    const auto stall = probe.LongestStall();
    const int shown = form.GraphicsViewWidgetClass->GetView()->GetItemCount();
    std::printf("pictures=%d page_visits=%d requests=%d shown=%d elapsed_ms=%lld longest_stall_ms=%lld\n", Pictures, pageVisits,
        requestsMade, shown, static_cast<long long>(elapsed.elapsed()), static_cast<long long>(stall.count()));
    std::printf("%s\n", StallResultLine("view-gallery", stall).c_str());
    return shownAll && requestsMade == pageVisits - 1 && step.load() == 0 && shown == perPage ? 0 : 1;
}

} // namespace GuiBench
