/*
 * Builds the File, Edit, Tools and Help menus and switches their entries and the related buttons
 * on and off with the state of the case. SetMenu creates a menu and has a callback fill it;
 * AddEntry makes each action, with its text, shortcut and slot. Most actions are also kept in
 * members, through which EnableActions and DisableActions reach those outside the File menu. File
 * entries are reached through the menu itself, so their order matters: Exit must stay last.
 */
#include "mainwindow/MVC_View.h"

#include "mainwindow/MenuButton.h"
#include "ui_VelmoraKR.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>

namespace ModelViewController {

namespace {

    // The captions and buttons that the welcome pages offer whatever the case.
    template <typename Form> std::vector<QWidget*> StartPageWidgets(Form* form)
    {
        // EnableActions and DisableActions both use this list, so a widget added here is switched
        // both ways.
        return { form->pushButtonOpenCase_VKR_page, form->pushButtonOpenCase_VKR_page_Small,
            form->pushButtonStartAcquisition_VKR_page, form->pushButtonStartAcquisition_VKR_page_Small,
            form->labelStartAcquisition_2, form->labelOpenCase_3 };
    }

    template <typename Form> std::vector<QWidget*> CaseWidgets(Form* form)
    {
        return { form->pushButtonBackToCase, form->pushButtonBackToWelcomeViewPage, form->lineEditSearch, form->pushButtonSearch,
            form->pushButtonSearchAdvanced };
    }

    void SetActionsEnabled(const std::vector<QAction*>& actions, bool enabled)
    {
        for (QAction* action : actions) {
            // An edition's menus may lack the entry.
            if (action)
                action->setEnabled(enabled);
        }
    }

    // Unlike the actions above, the widgets are not tested for null, so each pointer passed in
    // must be set.
    void SetWidgetsEnabled(const std::vector<QWidget*>& widgets, bool enabled)
    {
        for (QWidget* widget : widgets)
            widget->setEnabled(enabled);
    }

} // namespace

// key is a translation key, marked at the call with QT_TR_NOOP so that Qt's tools find it, and
// looked up here under "Menu". The view is the action's parent, so the action lives as long as the
// view even if the menu goes earlier.
QAction* MVC_View::AddEntry(QMenu* menu, const char* key, const QKeySequence& shortcut, bool enabled, void (MVC_View::*slot)())
{
    auto* action = new QAction(tr(key, "Menu"), this);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // The tooltip key is derived from the entry's key: Menu.File.Open looks up
    // Menu.File.Open.Tooltip, so a new entry needs both translations.
    action->setToolTip(tr((QByteArray(key) + ".Tooltip").constData(), "Menu"));
    connect(action, &QAction::triggered, this, slot);
    action->setEnabled(enabled);
    menu->addAction(action);
    return action;
}

// Creates a menu, lets fill add the entries at once, then attaches it. The button is the menu's
// parent and deletes it; setMenu alone would not pass on ownership.
void MVC_View::SetMenu(QPushButton* button, const std::function<void(QMenu*)>& fill)
{
    auto* menu = new QMenu(button);
    fill(menu);
    // While its menu is open the button hears nothing of the pointer leaving it: when the examiner goes on to
    // another header button, both would stay highlighted. Once the menu goes, it is under the pointer only where
    // the pointer is.
    connect(menu, &QMenu::aboutToHide, button, [button] {
        // The cursor position is in screen coordinates and must be mapped to the button before it
        // is compared with the button's rectangle. Clearing the attribute repaints nothing, hence
        // the update.
        if (!button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
            button->setAttribute(Qt::WA_UnderMouse, false);
            button->update();
        }
    });
    KeepMenuInsideWindow(*menu, *button);
    button->setMenu(menu);
}

void MVC_View::CreateMenus()
{
    CreateFileMenu();
    CreateEditMenu();
    CreateToolsMenu();
    CreateHelpMenu();
}

// Exit must be added last: DisableActions leaves the last entry enabled, so an entry placed after
// it would stay usable and Exit would be disabled.
void MVC_View::CreateFileMenu()
{
    SetMenu(form_->pushButtonFile, [this](QMenu* menu) {
        CreateOpenAction(menu);
        CreateSaveAsAction(menu);
        CreateCaseInfoAction(menu);
        menu->addSeparator();
        CreateAcquisitionAction(menu);
        menu->addSeparator();
        CreateExportToExcelAction(menu);
        CreateExportToKorvathAction(menu);
        menu->addSeparator();
        CreateExitAction(menu);
    });
}

// These entries start disabled, as they need a case. EnableActions turns them on through their
// members once the state is beyond CaseOpen.
void MVC_View::CreateEditMenu()
{
    SetMenu(form_->pushButtonEdit, [this](QMenu* menu) {
        CreatePropertiesAction(menu);
        CreateBookmarksAction(menu);
        CreateAcquisitionDetailsAction(menu);
        CreateExtendedViewAction(menu);
        CreateSearchResultAction(menu);
    });
}

void MVC_View::CreateToolsMenu()
{
    SetMenu(form_->pushButtonTools, [this](QMenu* menu) {
        CreateValidateCaseAction(menu);
        menu->addSeparator();
        CreateOptionsAction(menu);
    });
}

// Fills the same button as CreateToolsMenu, with options and validation in the other order and an
// update check added. The menu built last is the one shown, and the action members point into it.
void MVC_View::CreateToolsMenuWithUpdates()
{
    SetMenu(form_->pushButtonTools, [this](QMenu* menu) {
        CreateOptionsAction(menu);
        CreateValidateCaseAction(menu);
        menu->addSeparator();
        CreateCheckUpdatesAction(menu);
    });
}

// Help entries have no members and start enabled. DisableActions leaves them alone; only
// SetMenusEnabled, which walks the button's menu, switches them.
void MVC_View::CreateHelpMenu()
{
    SetMenu(form_->pushButtonHelp, [this](QMenu* menu) {
        CreateHelpAction(menu);
        menu->addSeparator();
        CreateAboutQtAction(menu);
        CreateAboutAction(menu);
    });
}

void MVC_View::CreateOpenAction(QMenu* menu)
{
    actionOpen = AddEntry(
        menu, QT_TR_NOOP("Menu.File.Open"), QKeySequence(Qt::CTRL + Qt::Key_O), true, &MVC_View::slotPushButtonOpenCaseClicked);
}

// Starts disabled. EnableActions and DisableActions switch it with the rest of the File menu, not
// by its member.
void MVC_View::CreateCaseInfoAction(QMenu* menu)
{
    actionCaseInfo = AddEntry(
        menu, QT_TR_NOOP("Menu.File.CaseInfo"), QKeySequence(Qt::CTRL + Qt::Key_I), false, &MVC_View::slotViewCaseInfo);
}

void MVC_View::CreateAcquisitionAction(QMenu* menu)
{
    actionAcquisition
        = AddEntry(menu, QT_TR_NOOP("Menu.File.Acqusition"), QKeySequence(Qt::Key_F5), true, &MVC_View::slotStartAcquisition);
}

void MVC_View::CreateImportAction(QMenu* menu)
{
    actionImport = AddEntry(menu, QT_TR_NOOP("Menu.File.Import"), QKeySequence(), true, &MVC_View::slotStartImport);
}

void MVC_View::CreateExitAction(QMenu* menu)
{
    actionExit = AddEntry(menu, QT_TR_NOOP("Menu.File.Exit"), QKeySequence(Qt::CTRL + Qt::Key_Q), true, &MVC_View::slotClose);
}

void MVC_View::CreateOptionsAction(QMenu* menu)
{
    actionOptions
        = AddEntry(menu, QT_TR_NOOP("Menu.Tools.Options"), QKeySequence(Qt::CTRL + Qt::Key_F12), true, &MVC_View::slotOptions);
}

void MVC_View::CreateCheckUpdatesAction(QMenu* menu)
{
    actionCheckUpdates
        = AddEntry(menu, QT_TR_NOOP("Menu.Help.CheckUpdates"), QKeySequence(), true, &MVC_View::slotCheckForUpdates);
}

void MVC_View::CreatePropertiesAction(QMenu* menu)
{
    actionProperties = AddEntry(
        menu, QT_TR_NOOP("Menu.View.Properties"), QKeySequence(Qt::CTRL + Qt::Key_P), false, &MVC_View::slotOnShowProperties);
}

void MVC_View::CreateBookmarksAction(QMenu* menu)
{
    actionBookmarks = AddEntry(menu, QT_TR_NOOP("Menu.View.Bookmarks"), QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_B), false,
        &MVC_View::slotOnShowBookmarks);
}

void MVC_View::CreateAcquisitionDetailsAction(QMenu* menu)
{
    actionAcquisitionDetails = AddEntry(menu, QT_TR_NOOP("Menu.View.AcquisitionDetails"), QKeySequence(Qt::CTRL + Qt::Key_D),
        false, &MVC_View::slotOnShowAcquisitionDetails);
}

void MVC_View::CreateExtendedViewAction(QMenu* menu)
{
    actionExtendedView = AddEntry(
        menu, QT_TR_NOOP("Menu.View.ExtendedView"), QKeySequence(Qt::CTRL + Qt::Key_E), false, &MVC_View::slotOnShowExtendedView);
}

void MVC_View::CreateSearchResultAction(QMenu* menu)
{
    actionSearchResult = AddEntry(
        menu, QT_TR_NOOP("Menu.View.SearchResult"), QKeySequence(Qt::CTRL + Qt::Key_R), false, &MVC_View::slotOnShowSearchResult);
}

void MVC_View::CreateHelpAction(QMenu* menu)
{
    AddEntry(menu, QT_TR_NOOP("Menu.Help.Help"), QKeySequence(Qt::Key_F1), true, &MVC_View::slotShowHelp);
}

void MVC_View::CreateAboutQtAction(QMenu* menu)
{
    AddEntry(menu, QT_TR_NOOP("Menu.Help.AboutQt"), QKeySequence(), true, &MVC_View::slotAboutQT)
        ->setIcon(QIcon(QStringLiteral(":/VelmoraKR/Resources/Images/qt-logo.png")));
}

void MVC_View::CreateAboutAction(QMenu* menu)
{
    AddEntry(menu, QT_TR_NOOP("Menu.Help.About"), QKeySequence(), true, &MVC_View::slotAbout);
}

// Only enables, so a caller that needs entries off must run DisableActions first. NoCaseOpen and
// CaseOpen stop after opening, acquisition, exit and the welcome widgets; another state, such as
// CaseWithNewData, goes on to the File menu and the entries and buttons that work on a case.
void MVC_View::EnableActions(int state)
{
    SetActionsEnabled({ actionOpen, actionAcquisition, actionExit }, true);
    SetWidgetsEnabled(StartPageWidgets(form_), true);
    if (state == NoCaseOpen || state == CaseOpen)
        return;
    if (QMenu* fileMenu = form_->pushButtonFile->menu()) {
        for (QAction* entry : fileMenu->actions())
            entry->setEnabled(true);
    }
    SetActionsEnabled({ actionBookmarks, actionProperties, actionAcquisitionDetails, actionExtendedView, actionSearchResult,
                          actionValidateCase },
        true);
    SetWidgetsEnabled(CaseWidgets(form_), true);
}

// Leaves the examiner able to quit, but not to open, acquire or work on a case. Options and the
// Help menu are not touched.
void MVC_View::DisableActions()
{
    SetWidgetsEnabled({ form_->pushButtonOpenCase_VKR_page, form_->pushButtonOpenCase_VKR_page_Small }, false);
    if (QMenu* fileMenu = form_->pushButtonFile->menu()) {
        // Separators count as entries. The File menu built above has ten, so indexes 0 to 8 are
        // disabled and index 9, Exit, stays as it is. An empty list is left alone.
        const QList<QAction*> entries = fileMenu->actions();
        // The last entry is Exit in every edition's File menu.
        for (int i = 0; i + 1 < entries.size(); ++i)
            entries[i]->setEnabled(false);
    }
    // The same six actions as in EnableActions; an action added to one list must go into the
    // other, or it will not follow the case.
    SetActionsEnabled({ actionBookmarks, actionProperties, actionAcquisitionDetails, actionExtendedView, actionSearchResult,
                          actionValidateCase },
        false);
    SetWidgetsEnabled(CaseWidgets(form_), false);
    SetWidgetsEnabled(StartPageWidgets(form_), false);
    SetWidgetsEnabled({ form_->labelStartAcquisition, form_->labelOpenCase, form_->labelOpenCase_2 }, false);
}

void MVC_View::slotEnableActions(DataBaseModelState state)
{
    EnableActions(state);
}

void MVC_View::slotClose()
{
    emit signalOnClose();
}

} // namespace ModelViewController
