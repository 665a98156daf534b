#pragma once

#include "mainwindow/MVC_View.h"

namespace ModelViewController {

// The view of the Android edition: the base edition's start page and flows with light colours, its own texts and
// menus, and the logs in the temporary folder.
class MVC_View_TK : public MVC_View {
    Q_OBJECT

public:
    MVC_View_TK(Ui::VelmoraKRClass* form, QWidget* parent);

    QString GetEditionFolder() override;
    void CreateFileMenu() override;
    void CreateToolsMenu() override;
    void SetupWidgets() override;
    std::u16string GetManualFileName() override;
    void SetTableStyleSheet() override;
    QString GetLogsFolder() override;

public slots:
    void slotStartImport() override;
};

} // namespace ModelViewController
