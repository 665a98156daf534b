#include "bench/PaintWait.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace Bench {

namespace {

    // Ends a loop on the turn after the widget's first paint event, when the paint has been put on the screen.
    class PaintWatch : public QObject {
    public:
        explicit PaintWatch(QEventLoop& loop)
            : loop_(loop)
        {
        }

        bool Painted() const { return painted_; }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !painted_) {
                painted_ = true;
                watched->removeEventFilter(this);
                QTimer::singleShot(0, &loop_, &QEventLoop::quit);
            }
            return false;
        }

    private:
        QEventLoop& loop_;
        bool painted_ = false;
    };

} // namespace

void WaitForPaint(QWidget& widget, int limitMs)
{
    QEventLoop loop;
    PaintWatch watch(loop);
    widget.installEventFilter(&watch);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    limit.start(limitMs);
    // A quit ends every running loop as if it had ended by itself, and once the application quits Qt refuses a new
    // loop (exec returns at once): only the watch says whether the paint came.
    const int ended = loop.exec();
    widget.removeEventFilter(&watch);
    if (watch.Painted())
        return;
    if (ended == 1)
        throw std::runtime_error("the widget was not painted within " + std::to_string(limitMs) + " ms");
    throw std::runtime_error("the application quit before the widget was painted");
}

} // namespace Bench
