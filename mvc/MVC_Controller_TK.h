#pragma once

#include "mvc/MVC_Controller.h"

namespace ModelViewController {

// The TK edition's controller: the base's, with exports that leave out the case information, the cases folder
// under the examiner's home and the update question at the start.
class MVC_Controller_TK : public MVC_Controller {
    Q_OBJECT

public:
    MVC_Controller_TK(Ui::VelmoraKRClass* form, QWidget* mainWindow, IView* view);
    ~MVC_Controller_TK() override;

    void ScheduleUpdateQuestion() override;
};

} // namespace ModelViewController
