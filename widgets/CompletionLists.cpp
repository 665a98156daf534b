#include "widgets/CompletionLists.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QWidget>

void ReleaseCompletionLists(QWidget& window)
{
    for (QCompleter* completer : window.findChildren<QCompleter*>()) {
        // A field gives its completer back its widget when it gets the focus.
        completer->setWidget(nullptr);
        if (QAbstractItemView* list = completer->popup())
            list->hide();
    }
}
