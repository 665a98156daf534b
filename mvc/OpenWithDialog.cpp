/*
 * Fills a list with one row per application in the order given, adds the default application as
 * the last row, and reports the choice as the current row's number. Row and list position agree
 * only while that order holds: sorting the rows or putting one before them would make the caller
 * start the wrong program.
 */
#include "mvc/OpenWithDialog.h"

#include "ui_OpenWithDialog.h"

#include <QIcon>

namespace ModelViewController {

namespace {

    // A text without its place for the file's name (no translation loaded) is followed by the name.
    QString WithFileName(const QString& text, const QString& fileName)
    {
        // "Open %1" with "a.pdf" gives "Open a.pdf"; the bare key gives "OpenWithDialog.Text
        // a.pdf".
        return text.contains(QLatin1String("%1")) ? text.arg(fileName) : text + QLatin1Char(' ') + fileName;
    }

} // namespace

OpenWithDialog::OpenWithDialog(const QString& fileName, const QList<DesktopApplication>& applications, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , ui_(std::make_unique<Ui::OpenWithDialog>())
{
    ui_->setupUi(this);
    setWindowTitle(tr("OpenWithDialog.Title"));
    ui_->labelFile->setText(WithFileName(tr("OpenWithDialog.Text"), fileName));
    ui_->pushButtonOpen->setText(tr("OpenWithDialog.pushButtonOpen"));
    ui_->pushButtonCancel->setText(tr("OpenWithDialog.pushButtonCancel"));

    for (const DesktopApplication& application : applications) {
        auto* item = new QListWidgetItem(QIcon::fromTheme(application.icon), application.name, ui_->listWidgetApplications);
        item->setToolTip(application.id);
    }
    new QListWidgetItem(tr("OpenWithDialog.DefaultApplication"), ui_->listWidgetApplications);
    // Row 0 exists even without applications, as the default entry is already in.
    ui_->listWidgetApplications->setCurrentRow(0);

    connect(ui_->listWidgetApplications, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(ui_->listWidgetApplications, &QListWidget::currentRowChanged, this,
        [this](int row) { ui_->pushButtonOpen->setEnabled(row >= 0); });
}

// Defined here because unique_ptr needs the complete form class to delete it.
OpenWithDialog::~OpenWithDialog() = default;

int OpenWithDialog::ChosenIndex() const
{
    return ui_->listWidgetApplications->currentRow();
}

} // namespace ModelViewController
