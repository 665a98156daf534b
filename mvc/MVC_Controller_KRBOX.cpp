#include "mvc/MVC_Controller_KRBOX.h"

#include "mvc/IView.h"
#include "platform/tracing/Tracer.h"

namespace ModelViewController {

namespace {

    MVC_Controller_KRBOX::Clock& CurrentClock()
    {
        static MVC_Controller_KRBOX::Clock clock;
        return clock;
    }

} // namespace

MVC_Controller_KRBOX::MVC_Controller_KRBOX(Ui::VelmoraKRClass* form, QWidget* mainWindow, IView* view)
    : MVC_Controller(form, mainWindow, view)
{
    Tracer::PrintLevel1("Initializing View...");
    ConnectSignals();
}

MVC_Controller_KRBOX::~MVC_Controller_KRBOX() = default;

void MVC_Controller_KRBOX::SetClock(Clock clock)
{
    CurrentClock() = std::move(clock);
}

QString MVC_Controller_KRBOX::GenerateCaseName()
{
    const QDateTime now = CurrentClock() ? CurrentClock()() : QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return QString::asprintf("//krbox_%i_%i_%i__%i_%i_%i_%i.kr", date.year(), date.month(), date.day(), time.hour(),
        time.minute(), time.second(), time.msec());
}

bool MVC_Controller_KRBOX::ConnectSignals()
{
    // The view's Korvath request is not here: the base row already reaches this class's slot, and a second row
    // would start Korvath twice. The automatic type: the view and the controller live on the GUI thread, so each
    // row is a direct call, and the view finds the wait and the deletion done when its emit returns.
    IView* view = view_;
    using Self = MVC_Controller_KRBOX;
    const struct {
        QMetaObject::Connection connection;
        const char* signal;
    } rows[] = {
        { connect(view, &IView::signalDeleteCase, this, &Self::slotDeleteCase), "signalDeleteCase" },
        { connect(view, &IView::signalWaitFlashDrive, this, &Self::slotWaitFlashDrive), "signalWaitFlashDrive" },
        { connect(view, &IView::signalSaveCase, this, &Self::slotSaveCaseKRBOX), "signalSaveCase" },
        { connect(this, &Self::signalCaseDeleteStart, view, &IView::slotCaseDeleteStart), "signalCaseDeleteStart" },
        { connect(this, &Self::signalCaseDeleteDone, view, &IView::slotCaseDeleteDone), "signalCaseDeleteDone" },
        { connect(this, &Self::signalCaseDeleteError, view, &IView::slotCaseDeleteError), "signalCaseDeleteError" },
        { connect(this, &Self::signalSaveCaseStart, view, &IView::slotSaveCaseStart), "signalSaveCaseStart" },
        { connect(this, &Self::signalSaveCaseDone, view, &IView::slotSaveCaseDone), "signalSaveCaseDone" },
    };
    bool connected = true;
    for (const auto& row : rows) {
        if (row.connection)
            continue;
        Tracer::PrintError("Connecting the KRBOX row of %s failed.", row.signal);
        connected = false;
    }
    return connected;
}

} // namespace ModelViewController
