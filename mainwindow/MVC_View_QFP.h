#pragma once

#include "mainwindow/MVC_View.h"

#include <QString>

#include <functional>

namespace ModelViewController {

// The view of the iPhone edition: its own start page with an import of an iPhone backup, light colours, a warning
// before acquiring into a cases folder on a removable drive, and an acquisition of all data as soon as a device
// is picked.
class MVC_View_QFP : public MVC_View {
    Q_OBJECT

public:
    MVC_View_QFP(Ui::VelmoraKRClass* form, QWidget* parent);

    QString GetEditionFolder() override;
    void CreateFileMenu() override;
    void CreateToolsMenu() override;
    void ConnectSignals() override;
    void EnableActions(int state) override;
    void SetupWidgets() override;
    void DisableActions() override;
    void ShowSelectFeaturePage() override;
    void OnCaseIsEmpty() override;
    std::u16string GetManualFileName() override;
    void SetTableStyleSheet() override;
    QString GetLogsFolder() override;

public slots:
    void slotStartImport() override;
    void slotOnCancelSelectImportPlugin();
    void slotOnImportIPhone();
    void slotStartAcquisition() override;

protected:
    // Whether a folder lies on a removable drive; the platform's answer by default.
    std::function<bool(const QString&)> isRemovableDrive_;

private:
    // The three start buttons and Check for Updates.
    void SetEditionActionsEnabled(bool enabled);
    // Asks whether to choose another cases folder first: Ok to choose one, Apply to acquire onto the removable drive;
    // the choice not to be asked again is kept only with one of these answers.
    int AskAcquireOntoRemovableDrive();
};

} // namespace ModelViewController
