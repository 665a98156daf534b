/*
 * Builds a one-line text that identifies a widget in a test's messages, with extra detail for
 * message boxes and menus.
 */
#include "tests/support/DialogDescription.h"

#include <QMenu>
#include <QMessageBox>
#include <QWidget>

QString DescribeWidget(const QWidget& widget)
{
    // One arg call fills all three places at once, so a "%1" inside a title is not replaced in
    // turn.
    QString description = QStringLiteral("%1 '%2' titled '%3'")
                              .arg(QLatin1String(widget.metaObject()->className()), widget.objectName(), widget.windowTitle());
    if (const auto* box = qobject_cast<const QMessageBox*>(&widget))
        description += QStringLiteral(" with text '%1'").arg(box->text());
    if (const auto* menu = qobject_cast<const QMenu*>(&widget))
        description += QStringLiteral(" with menu title '%1'").arg(menu->title());
    return description;
}
