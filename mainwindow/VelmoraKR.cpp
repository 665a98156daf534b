#include "mainwindow/VelmoraKR.h"

#include "platform/tracing/Tracing.h"

VelmoraKR::VelmoraKR(int edition, QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags), edition(edition)
{
    TRACE_METHOD("VelmoraKR::VelmoraKR");
    form.setupUi(this);
    RetranslateTexts();
}

int VelmoraKR::GetEdition() const
{
    return edition;
}
