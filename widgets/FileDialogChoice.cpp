/*
 * Runs a file dialog until it yields a path or is cancelled, passing a typed network path on
 * unchanged for the caller to judge.
 */
#include "widgets/FileDialogChoice.h"

#include "widgets/ModalSeam.h"

#include <QFileDialog>
#include <QLineEdit>

namespace ModelViewController {

bool IsNetworkPath(const QString& path)
{
    return path.startsWith(QLatin1Char('\\')) || path.startsWith(QLatin1String("//"));
}

QString RunUntilChosen(QFileDialog& dialog)
{
    for (;;) {
        if (RunModal(dialog) != QDialog::Accepted)
            return QString();
        const auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (typed && IsNetworkPath(typed->text()))
            return typed->text();
        // An accept without a selection gives an empty string here, which sends the loop back to
        // the dialog.
        const QString path = dialog.selectedFiles().value(0);
        if (!path.isEmpty())
            return path;
    }
}

} // namespace ModelViewController
