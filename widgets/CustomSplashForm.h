#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSplashScreen>
#include <QString>

// The start-up splash screen: over the edition's picture, a version line at a fixed point and an optional
// message word-wrapped inside a fixed rectangle, both in one colour.
class CustomSplashForm : public QSplashScreen {
    Q_OBJECT

public:
    CustomSplashForm();

    // Stored only: the drawn line follows with slotUpdateVersionText.
    void SetVersion(const QString& version);
    void SetTextColor(const QColor& color);
    void SetVersionPosition(int x, int y);
    // One font for the version line and the message.
    void SetFont(const QFont& font);
    void SetMessage(const QString& message);
    void SetMessageRect(const QRect& rect);

public slots:
    void slotUpdateVersionText();

protected:
    void drawContents(QPainter* painter) override;

private:
    QString version;
    QString versionText;
    QString message;
    QColor textColor = Qt::white;
    QFont versionFont { QStringLiteral("Tahoma"), 9, QFont::Bold, false };
    QFont messageFont { QStringLiteral("Tahoma"), 8, QFont::Normal, false };
    QPoint versionPosition { 20, 150 };
    QRect messageRect { 30, 180, 130, 40 };
};
