#include "widgets/CustomMessageBox.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>

#include <functional>

namespace {

QString ResourceText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

const QString SheetFolder = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/");

TEST(CustomMessageBoxTest, IsTheSameToolWindowWhateverFlagsTheCallerPasses)
{
    // What Qt makes of a plain tool window: the title, system-menu and close hints added, nothing else.
    const Qt::WindowFlags toolWindow =
        Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const Qt::WindowFlags callerFlags[] = {
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint,
        Qt::Dialog,
        Qt::Window | Qt::WindowStaysOnTopHint,
    };
    for (const Qt::WindowFlags flags : callerFlags) {
        SCOPED_TRACE(int(flags));
        CustomMessageBox box(QMessageBox::Information, "Title", "Text", QMessageBox::Ok, nullptr, flags);
        EXPECT_EQ(box.windowType(), Qt::Tool);
        EXPECT_EQ(box.windowFlags(), toolWindow);
        EXPECT_FALSE(box.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    CustomMessageBox byDefault(QMessageBox::Question, "Title", "Text", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(byDefault.windowFlags(), toolWindow);
}

TEST(CustomMessageBoxTest, TakesItsLookFromTheQuenfelSheetAlone)
{
    const QString quenfel = ResourceText(SheetFolder + "Quenfel/CustomMessageBox.qss");
    ASSERT_FALSE(quenfel.isEmpty());
    CustomMessageBox box(QMessageBox::Critical, "Title", "Text", QMessageBox::Ok);
    EXPECT_EQ(box.styleSheet(), quenfel);
    for (const char* folder : {"VKR", "KRBOX", "Talvik"}) {
        const QString editionSheet = ResourceText(SheetFolder + folder + "/CustomMessageBox.qss");
        EXPECT_FALSE(editionSheet.isEmpty()) << folder;
        EXPECT_NE(box.styleSheet(), editionSheet) << folder;
    }
}

void PressEscape(QWidget& widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

TEST(CustomMessageBoxTest, EscapeAndTheCloseButtonDoNotAnswerYes)
{
    const std::pair<const char*, std::function<void(QDialog&)>> refusals[] = {
        {"Escape", [](QDialog& box) { PressEscape(box); }},
        {"close button", [](QDialog& box) { box.close(); }},
    };
    for (const auto& [name, refuse] : refusals) {
        SCOPED_TRACE(name);
        CustomMessageBox box(QMessageBox::Question, "Title", "Delete?", QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        ScopedModalHandler answer([&refuse](QDialog& shown) {
            QTimer::singleShot(0, &shown, [&refuse, &shown] { refuse(shown); });
            return shown.exec();
        });
        const int result = RunModal(box);
        EXPECT_NE(result, QMessageBox::Yes);
        EXPECT_EQ(result, QMessageBox::No);
        EXPECT_FALSE(box.isVisible());
    }
}

} // namespace
