#pragma once

#include "mainwindow/MVC_View_QFP.h"
#include "mainwindow/MVC_View_TK.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStringList>

#include <memory>

// The QFP view, with the removable-drive check in the test's hands.
class QfpTestView : public TestViewOf<ModelViewController::MVC_View_QFP> {
public:
    using TestViewOf::TestViewOf;

    void SetRemovableDriveCheck(std::function<bool(const QString&)> check) { isRemovableDrive_ = std::move(check); }
};

using TkTestView = TestViewOf<ModelViewController::MVC_View_TK>;
using QfpWindow = FakeControlledWindow<QfpTestView>;
using TkWindow = FakeControlledWindow<TkTestView>;

// The edition's window, built after its translation is installed: the views translate their texts as they are made.
// Each test builds its own, since an edition view's setup reaches every widget of the application.
template <class Window> std::unique_ptr<Window> MakeEditionWindow(const Resources::Edition& edition)
{
    EXPECT_TRUE(InstallEditionTranslator(edition));
    return std::make_unique<Window>(edition.code);
}

// A menu's entries: the name of the view's action member that holds each, "-" for a separator, and the text of an
// entry that no member holds.
template <class View> QStringList MenuComposition(const View& view, const QPushButton* button)
{
    QStringList entries;
    if (!button->menu())
        return entries;
    const auto members = view.ActionMembers();
    for (QAction* action : button->menu()->actions()) {
        QString entry = action->isSeparator() ? QStringLiteral("-") : action->text();
        for (const auto& member : members) {
            if (member.second == action)
                entry = member.first;
        }
        entries.append(entry);
    }
    return entries;
}
