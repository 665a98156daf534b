#include "widgets/StyleSheetReplacement.h"

#include <QString>
#include <QWidget>

void ReplaceStyleSheet(QWidget& widget, const QString& sheet)
{
    // Only a polished widget drops the parsed form of its previous sheet when it gets a new one.
    widget.ensurePolished();
    widget.setStyleSheet(sheet);
}
