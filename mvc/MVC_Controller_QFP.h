#pragma once

#include "mvc/MVC_Controller.h"

namespace ModelViewController {

// The QFP edition's controller: the base's, with the cases folder under the examiner's home and the update
// question at the start.
class MVC_Controller_QFP : public MVC_Controller {
    Q_OBJECT

public:
    MVC_Controller_QFP(Ui::VelmoraKRClass* form, QWidget* mainWindow, IView* view);
    ~MVC_Controller_QFP() override;

    void ScheduleUpdateQuestion() override;
};

} // namespace ModelViewController
