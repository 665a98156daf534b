#include "widgets/ModalSeam.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Whether a completion list shows anywhere, within the time a folder takes to load.
bool CompletionListAppears(QCompleter& completer)
{
    return QTest::qWaitFor([&completer] { return completer.popup()->isVisible() || QApplication::activePopupWidget(); }, 1500);
}

// The examiner types a path into a folder the dialog has not read yet and closes the dialog at once, as with
// Escape or Open; the folder's names arrive afterwards. No list may come up then, and the dialog used again
// completes as before.
TEST(FileDialogCompletionTest, AListForAFolderThatLoadsAfterTheDialogClosedStaysAway)
{
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("cases")));
    for (const char* name : { "alpha.kr", "alpine.kr" }) {
        QFile file(folder.File(QStringLiteral("cases/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setDirectory(folder.Path());
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->completer(), nullptr);
    QCompleter& completer = *name->completer();

    const auto typeAndClose = [&](const QString& typed, bool waitForList) {
        ScopedModalHandler close([&](QDialog& shown) {
            QTimer::singleShot(0, &shown, [&] {
                name->setFocus();
                name->clear();
                QTest::keyClicks(name, typed);
                if (waitForList) {
                    EXPECT_TRUE(CompletionListAppears(completer));
                }
                shown.reject();
            });
            return shown.exec();
        });
        return RunModal(dialog);
    };

    EXPECT_EQ(typeAndClose(folder.File(QStringLiteral("cases/al")), false), QDialog::Rejected);
    EXPECT_FALSE(CompletionListAppears(completer));

    // The folder is known now: the list comes while typing and goes with the dialog.
    EXPECT_EQ(typeAndClose(folder.File(QStringLiteral("cases/al")), true), QDialog::Rejected);
    EXPECT_FALSE(CompletionListAppears(completer));
}

} // namespace
