#include "tests/mvc/start/endtoend/StepScreenshots.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace {

constexpr int PaintWaitMs = 50;

// "Acquire all data" becomes "acquire-all-data": a file name with no spaces or slashes. A step's own number
// ("02-acquire") gives way to the picture's, which also counts the pictures taken within steps.
QString FileWord(const QString& step)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+"));
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    QString word = step.toLower().remove(number).replace(others, QStringLiteral("-"));
    while (word.startsWith(QLatin1Char('-')))
        word.remove(0, 1);
    while (word.endsWith(QLatin1Char('-')))
        word.chop(1);
    return word;
}

} // namespace

StepScreenshots::StepScreenshots(const QString& folder)
    : folder_(folder)
{
    folder_.mkpath(QStringLiteral("."));
    for (const QString& picture : folder_.entryList({ QStringLiteral("*.png") }, QDir::Files))
        folder_.remove(picture);
}

QString StepScreenshots::Take(const QString& step)
{
    // The events that paint the step's last changes, and the X server's drawing of them.
    QTest::qWait(PaintWaitMs);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QPixmap picture = screen->grabWindow(0);
    ++taken_;
    const QString file = folder_.filePath(QStringLiteral("%1-%2.png").arg(taken_, 2, 10, QLatin1Char('0')).arg(FileWord(step)));
    if (picture.isNull() || !picture.save(file))
        return {};
    return file;
}

QString StepScreenshots::TakeWithDialog(QDialog& dialog, const QString& step)
{
    dialog.show();
    // Taken also when the dialog did not show in time: the picture then tells so.
    if (!QTest::qWaitForWindowExposed(&dialog))
        qWarning("The dialog of the picture %s did not show.", qPrintable(step));
    const QString file = Take(step);
    dialog.hide();
    return file;
}

QString EditionScreenshotFolder(const char* folderWord)
{
    return QStringLiteral(VKR_SCREENSHOT_FOLDER "/") + QLatin1String(folderWord);
}
