#include "mainwindow/VelmoraKR.h"

#include "mvc/IView.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "widgets/GrowToText.h"
#include "widgets/ModalSeam.h"

#include <QMessageBox>

#include <exception>

VelmoraKR::VelmoraKR(int edition, QWidget* parent, Qt::WindowFlags flags, const EditionTable& editions)
    : QMainWindow(parent, flags)
    , edition(edition)
{
    TRACE_METHOD("VelmoraKR::VelmoraKR");
    form.setupUi(this);
    RetranslateTexts();
    // The fonts at hand may be wider than those the form was laid out with: these texts would be cut.
    const std::initializer_list<QWidget*> textControls = { form.widgetMenu, form.pushButtonDeleteCase, form.pushButtonBackToCase,
        form.groupBox_Export, form.pushButtonChooseAnotherDevice, form.mainTree, form.widgetData, form.pushButtonBackToWelcome,
        form.pushButtonBackToThumbnails, form.pushButtonAcquireTextualData };
    for (QWidget* control : textControls)
        GrowToText(*control);
    // The details panel's own minimum lies below its dock's fixed height: held to it, the panel never spills over
    // the acquisition panel beneath when the window is tight.
    GrowToText(*form.widgetPropertiesView);
    // The hidden header never stretches its last column, so the two columns run past the narrow table; all that
    // lies beyond is the status column's empty rest, nothing to scroll to.
    form.tableWidgetStatuses->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CreateViewAndController(editions);
}

VelmoraKR::~VelmoraKR()
{
    {
        TRACE_METHOD("VelmoraKR::~VelmoraKR");
    }
    // The view goes while the controller and its model still exist.
    view.reset();
    controller = ControllerHandle();
}

int VelmoraKR::GetEdition() const
{
    return edition;
}

void VelmoraKR::CreateViewAndController(const EditionTable& editions)
{
    if (edition < 0 || edition >= static_cast<int>(editions.size()))
        return;
    const EditionEntry& entry = editions[static_cast<size_t>(edition)];
    try {
        // Each is kept as soon as it exists: the controller's constructor wires itself to the view.
        if (entry.makeView)
            view = entry.makeView(&form, this);
        if (entry.makeController)
            controller = entry.makeController(&form, this, view.get());
        if (controller.controller && controller.ConnectClose)
            controller.ConnectClose(this, [this] { slotOnClose(); });
    } catch (const std::exception& error) {
        Tracer::PrintError("VelmoraKR::Error initializing ModelViewController::MVC_Controller. Error=%s", error.what());
        ReportInitializingError();
    } catch (...) {
        Tracer::PrintError("VelmoraKR::Error initializing ModelViewController::MVC_Controller");
        ReportInitializingError();
    }
}

void VelmoraKR::ReportInitializingError()
{
    QMessageBox box(QMessageBox::Critical, tr("VelmoraKR.Error.Title"), tr("VelmoraKR.Error.Msg"), QMessageBox::Ok, this);
    RunModal(box);
}
