#pragma once

#include "mainwindow/ControllerHandle.h"
#include "mainwindow/EditionTable.h"
#include "mvc/IMainWindowServices.h"
#include "ui_VelmoraKR.h"

#include <QMainWindow>
#include <QPoint>

#include <chrono>
#include <memory>
#include <string>

namespace ModelViewController {
class IView;
}

// The program's one top-level window: it carries the generated form and creates the edition's view and controller,
// hands its close event to the controller and shows the open case in its title.
class VelmoraKR : public QMainWindow, public ModelViewController::IMainWindowServices {
    Q_OBJECT

public:
    // edition: 0 base, 1 QFP, 2 KRBOX, 3 TK; a code outside 0-3 builds no view and no controller.
    explicit VelmoraKR(int edition, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
        const EditionTable& editions = ProgramEditions());
    ~VelmoraKR() override;

    int GetEdition() const;
    // Opens the case through the controller; without a controller nothing happens.
    void OpenCaseFile(const QString& path);
    // How the program start reaches the edition controller's update question once the loader is ready.
    void ScheduleUpdateQuestion();
    // Once the event loop has ended, whatever ended it: the open case closes without a question.
    void CloseCaseAtQuit();
    // The product name, " - " and the path with forward slashes.
    void SetTitleFromPath(const QString& path);
    // The product name alone, when no case is open.
    void SetTitleWithoutCase();

    // The start-up checks over process-wide instance locks.
    static bool IsAlreadyRunning();
    static bool CheckSingleInstance();
    static bool IsOtherToolRunning();
    static std::wstring GetInstanceMutexName();
    static void ReleaseInstanceMutexes();
    // The "restart" start's wait for the previous instance: waits up to the time for the single-instance lock and
    // keeps it when got. False only when another process still holds it at the end.
    static bool WaitForInstanceLock(std::chrono::milliseconds timeout);

    // The controller's way to the instance locks before it hands the case over: ReleaseInstanceMutexes.
    void ReleaseInstanceLocks() override;

signals:
    // The close was accepted: the window goes, and with it the program.
    void signalClosed();

public slots:
    void slotOnClose();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Gives the form every text the examiner reads, from the edition's translation file; once, after setupUi.
    void RetranslateTexts();

    void CreateViewAndController(const EditionTable& editions);
    void ReportInitializingError();

    // Declared in this order so that the view goes before the controller, and both before the form's widgets.
    Ui::VelmoraKRClass form;
    ControllerHandle controller;
    std::shared_ptr<ModelViewController::IView> view;
    QPoint dragOffset;
    int edition;
};
