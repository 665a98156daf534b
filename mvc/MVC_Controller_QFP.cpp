/*
 * Hands the edition's start steps to EditionStart: the cases folder during construction, the
 * update question when ScheduleUpdateQuestion is called.
 */
#include "mvc/MVC_Controller_QFP.h"

#include "mvc/EditionStart.h"
#include "platform/tracing/Tracer.h"

namespace ModelViewController {

MVC_Controller_QFP::MVC_Controller_QFP(Ui::VelmoraKRClass* form, QWidget* mainWindow, IView* view)
    : MVC_Controller(form, mainWindow, view)
{
    Tracer::PrintLevel1("Initializing View...");
    // Needs view_, so it can run only after the base constructor.
    EditionStart::PrepareCasesFolder(*view_);
}

MVC_Controller_QFP::~MVC_Controller_QFP() = default;

void MVC_Controller_QFP::ScheduleUpdateQuestion()
{
    EditionStart::ArmUpdateQuestion(*this);
}

} // namespace ModelViewController
