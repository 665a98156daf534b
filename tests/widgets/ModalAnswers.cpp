#include "tests/widgets/ModalAnswers.h"

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

ModalHandler AnswerInsideExec(std::function<void(QDialog&)> answer)
{
    return [answer](QDialog& dialog) {
        // Zero-time timers fire inside exec()'s loop, after the dialog is shown.
        QTimer::singleShot(0, &dialog, [&dialog, answer] { answer(dialog); });
        return dialog.exec();
    };
}

void PressEscape(QDialog& dialog)
{
    QTest::keyClick(&dialog, Qt::Key_Escape);
}

void CloseFromTitleBar(QDialog& dialog)
{
    // As the window system's close request arrives.
    dialog.windowHandle()->close();
}
