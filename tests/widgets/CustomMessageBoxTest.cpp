/*
 * Checks the window flags, the style sheet and the refusal paths of CustomMessageBox. The flag and
 * sheet tests only construct boxes and read their properties. The last test runs the box through
 * RunModal, where a ScopedModalHandler queues the refusal and then enters the dialog's own event
 * loop.
 */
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
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; a
    // file that fails to open is reported and gives an empty text.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

const QString SheetFolder = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/");

TEST(CustomMessageBoxTest, IsAToolWindowThatKeepsTheHintsTheCallerPasses)
{
    // What every box has: the tool window type, and the fixed size with the title, system menu and close button that
    // QMessageBox asks for.
    const Qt::WindowFlags box = Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    // The passed window type gives way to Qt::Tool while added hints stay: Qt::Window with
    // WindowStaysOnTopHint becomes the common flags plus WindowStaysOnTopHint.
    const struct {
        Qt::WindowFlags passed;
        Qt::WindowFlags expected;
    } rows[] = {
        { Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint, box },
        { Qt::Dialog, box },
        { Qt::Window | Qt::WindowStaysOnTopHint, box | Qt::WindowStaysOnTopHint },
        { Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::FramelessWindowHint, box | Qt::FramelessWindowHint },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.passed));
        CustomMessageBox shown(QMessageBox::Information, "Title", "Text", QMessageBox::Ok, nullptr, row.passed);
        EXPECT_EQ(shown.windowFlags(), row.expected);
    }
    CustomMessageBox byDefault(QMessageBox::Question, "Title", "Text", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(byDefault.windowFlags(), box);
}

TEST(CustomMessageBoxTest, TakesItsLookFromTheQuenfelSheetAlone)
{
    const QString quenfel = ResourceText(SheetFolder + "Quenfel/CustomMessageBox.qss");
    ASSERT_FALSE(quenfel.isEmpty());
    CustomMessageBox box(QMessageBox::Critical, "Title", "Text", QMessageBox::Ok);
    EXPECT_EQ(box.styleSheet(), quenfel);
    // The other sheets must exist and differ, or the equality above would not show which folder
    // the box reads.
    for (const char* folder : { "VKR", "KRBOX", "Talvik" }) {
        const QString editionSheet = ResourceText(SheetFolder + folder + "/CustomMessageBox.qss");
        EXPECT_FALSE(editionSheet.isEmpty()) << folder;
        EXPECT_NE(box.styleSheet(), editionSheet) << folder;
    }
}

void PressEscape(QWidget& widget)
{
    // Sent straight to the widget, so the key press arrives without the window being active or
    // having the focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

TEST(CustomMessageBoxTest, EscapeAndTheCloseButtonDoNotAnswerYes)
{
    const std::pair<const char*, std::function<void(QDialog&)>> refusals[] = {
        { "Escape", [](QDialog& box) { PressEscape(box); } },
        { "close button", [](QDialog& box) { box.close(); } },
    };
    for (const auto& [name, refuse] : refusals) {
        SCOPED_TRACE(name);
        CustomMessageBox box(QMessageBox::Question, "Title", "Delete?", QMessageBox::Yes | QMessageBox::No);
        // With Yes as the default button, a refusal that wrongly fell back to the default would
        // show up as Yes.
        box.setDefaultButton(QMessageBox::Yes);
        ScopedModalHandler answer([&refuse](QDialog& shown) {
            // exec() blocks until the box closes, so the refusal has to be queued first; it runs
            // once the dialog's loop is turning.
            QTimer::singleShot(0, &shown, [&refuse, &shown] { refuse(shown); });
            return shown.exec();
        });
        const int result = RunModal(box);
        EXPECT_NE(result, QMessageBox::Yes);
        // The box has no Cancel button, so No is the answer that a refusal falls to.
        EXPECT_EQ(result, QMessageBox::No);
        EXPECT_FALSE(box.isVisible());
    }
}

} // namespace
