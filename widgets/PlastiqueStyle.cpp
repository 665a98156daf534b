#include "widgets/PlastiqueStyle.h"

#include <QApplication>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionHeader>
#include <QWidget>

namespace {

// A style sheet hands each header section it draws a fresh copy of its palette, and plastique keeps the picture of
// each section in the process's picture cache under the palette's identity: every section painted made a picture
// that was never used again, and the cache, full of them, let go of a quarter of itself at a time (a stall of the
// GUI thread of up to 100 ms every 30 s while a large table scrolled). Sections are drawn with one kept copy of
// each palette seen, so that sections that look alike share their picture.
class SharedPicturesStyle : public QProxyStyle {
public:
    explicit SharedPicturesStyle(QStyle* plastique)
        : QProxyStyle(plastique)
    {
        setObjectName(plastique->objectName());
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (element != CE_HeaderSection || !header) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionHeader shared(*header);
        shared.palette = KeptPalette(header->palette);
        shared.palette.setCurrentColorGroup(header->palette.currentColorGroup());
        QProxyStyle::drawControl(element, &shared, painter, widget);
    }

private:
    // A handful: a sheet gives a section one palette per state it styles.
    static constexpr int KeptPalettes = 8;

    const QPalette& KeptPalette(const QPalette& palette) const
    {
        for (const QPalette& kept : qAsConst(palettes_)) {
            if (kept == palette)
                return kept;
        }
        if (palettes_.size() == KeptPalettes)
            palettes_.removeFirst();
        palettes_.append(palette);
        return palettes_.constLast();
    }

    mutable QList<QPalette> palettes_;
};

} // namespace

QStyle* PlastiqueStyle()
{
    // Widgets live on the GUI thread only, so this needs no lock; a missing plug-in is asked for once.
    static QPointer<QStyle> style;
    static bool asked = false;
    if (!asked && qApp) {
        asked = true;
        if (QStyle* plastique = QStyleFactory::create(QStringLiteral("plastique"))) {
            style = new SharedPicturesStyle(plastique);
            style->setParent(qApp);
        }
    }
    return style;
}

void ApplyPlastiqueStyle(QWidget& widget)
{
    if (QStyle* style = PlastiqueStyle())
        widget.setStyle(style);
}
