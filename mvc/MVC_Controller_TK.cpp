/*
 * Switches case information off for exports during construction, then uses the same EditionStart
 * steps as the QFP controller for the cases folder and update question.
 */
#include "mvc/MVC_Controller_TK.h"

#include "mvc/EditionStart.h"
#include "platform/tracing/Tracer.h"
#include "pluginmanager/ExportManager.h"

namespace ModelViewController {

MVC_Controller_TK::MVC_Controller_TK(Ui::VelmoraKRClass* form, QWidget* mainWindow, IView* view)
    : MVC_Controller(form, mainWindow, view)
{
    Tracer::PrintLevel1("Initializing View...");
    // Dereferences exportManager_, which must already exist when this body starts.
    exportManager_->SetIncludeCaseInfo(false);
    EditionStart::PrepareCasesFolder(*view_);
}

MVC_Controller_TK::~MVC_Controller_TK() = default;

void MVC_Controller_TK::ScheduleUpdateQuestion()
{
    EditionStart::ArmUpdateQuestion(*this);
}

} // namespace ModelViewController
