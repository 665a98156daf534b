#include "widgets/PlastiqueStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

QStyle* PlastiqueStyle()
{
    // Widgets live on the GUI thread only, so this needs no lock; a missing plug-in is asked for once.
    static QPointer<QStyle> style;
    static bool asked = false;
    if (!asked && qApp) {
        asked = true;
        style = QStyleFactory::create(QStringLiteral("plastique"));
        if (style)
            style->setParent(qApp);
    }
    return style;
}

void ApplyPlastiqueStyle(QWidget& widget)
{
    if (QStyle* style = PlastiqueStyle())
        widget.setStyle(style);
}
