/*
 * Paints a version line and a message over a splash picture. Most setters just store what
 * drawContents reads at the next paint; SetMessage and slotUpdateVersionText also repaint, so
 * colour, font and positions should be set before them.
 */
#include "widgets/CustomSplashForm.h"

#include <QPainter>

CustomSplashForm::CustomSplashForm() = default;

void CustomSplashForm::SetVersion(const QString& newVersion)
{
    version = newVersion;
}

void CustomSplashForm::SetTextColor(const QColor& color)
{
    textColor = color;
}

void CustomSplashForm::SetVersionPosition(int x, int y)
{
    versionPosition = QPoint(x, y);
}

void CustomSplashForm::SetFont(const QFont& font)
{
    versionFont = font;
    messageFont = font;
}

void CustomSplashForm::SetMessage(const QString& newMessage)
{
    message = newMessage;
    // repaint draws at once, where update would wait for the event loop.
    repaint();
}

void CustomSplashForm::SetMessageRect(const QRect& rect)
{
    messageRect = rect;
}

void CustomSplashForm::slotUpdateVersionText()
{
    versionText = tr("Label.VersionText") + QLatin1Char(' ') + version;
    repaint();
}

void CustomSplashForm::drawContents(QPainter* painter)
{
    // The base class draws first, so both texts lie on top.
    QSplashScreen::drawContents(painter);
    painter->setPen(textColor);
    if (!versionText.isEmpty()) {
        painter->setFont(versionFont);
        painter->drawText(versionPosition, versionText);
    }
    if (!message.isEmpty()) {
        painter->setFont(messageFont);
        painter->drawText(messageRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, message);
    }
}
