#include "tests/support/ModalWatchdog.h"

#include "tests/support/DialogDescription.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// One kind of widget the watchdog looks at: the widget it saw last and since when it has been open.
class Watch {
public:
    explicit Watch(const char* kind)
        : kind_(kind)
    {
    }

    void Look(QWidget* active)
    {
        if (!active || IsWithHandler(active)) {
            seen_ = nullptr;
            return;
        }
        if (active != seen_) {
            seen_ = active;
            since_.start();
            return;
        }
        if (since_.elapsed() < UnansweredWidgetLimitMs)
            return;
        seen_ = nullptr;
        ADD_FAILURE() << "A " << kind_ << " that no test answered stayed open for " << UnansweredWidgetLimitMs
                      << " ms and was closed: " << DescribeWidget(*active).toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(active))
            dialog->reject();
        else if (active->isWindow() && active->windowType() == Qt::Popup)
            active->hide();
        else
            active->close();
    }

private:
    const char* kind_;
    QPointer<QWidget> seen_;
    QElapsedTimer since_;
};

} // namespace

void InstallModalWatchdog()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Owned by the application object, which the test programs keep to the end of the process.
    auto* timer = new QTimer(qApp);
    auto modal = std::make_shared<Watch>("modal dialog");
    auto popup = std::make_shared<Watch>("popup");
    QObject::connect(timer, &QTimer::timeout, [modal, popup] {
        modal->Look(QApplication::activeModalWidget());
        popup->Look(QApplication::activePopupWidget());
    });
    timer->start(200);
}
