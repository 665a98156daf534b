/*
 * Lists the embedded style sheets and collects the parse complaints Qt logs for a sheet. Qt
 * reports them only through its message handler, so StyleSheetWarnings swaps in its own for the
 * duration.
 */
#include "tests/support/StyleSheetCheck.h"

#include <QDirIterator>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A message handler is a plain function and cannot capture, so the list reaches it through this
// pointer, set only during a check.
QStringList* caughtWarnings = nullptr;

void CatchWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg && caughtWarnings)
        caughtWarnings->append(message);
}

} // namespace

QStringList ResourceStyleSheets()
{
    QStringList sheets;
    QDirIterator files(QStringLiteral(":/VelmoraKR/Resources/Stylesheets"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        sheets.append(files.next());
    sheets.sort();
    return sheets;
}

QStringList StyleSheetWarnings(const QString& sheet)
{
    QStringList warnings;
    caughtWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(&CatchWarning);
    {
        // The block destroys the widgets while the handler still listens.
        QWidget widget;
        auto* layout = new QVBoxLayout(&widget);
        layout->addWidget(new QPushButton(QStringLiteral("OK")));
        widget.setStyleSheet(sheet);
        // Polishing applies the sheet without showing the widget.
        widget.ensurePolished();
        for (QWidget* child : widget.findChildren<QWidget*>())
            child->ensurePolished();
    }
    qInstallMessageHandler(previous);
    caughtWarnings = nullptr;
    return warnings.filter(QStringLiteral("Could not parse"));
}
