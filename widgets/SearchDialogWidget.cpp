/*
 * Keeps the chosen path in the form's line edit alone: slotBrowseFile and SetWordListPath write
 * it, and GetWordListPath reads it. Each change of that text reaches textChangedEnterPath, which
 * sets the Start Search button, so no caller has to update the button.
 */
#include "widgets/SearchDialogWidget.h"

#include "mvc/MVC_Constants.h"
#include "ui_SearchDialog.h"
#include "widgets/ModalSeam.h"
#include "widgets/StyleSheetFile.h"

#include <QFileDialog>

SearchDialogWidget::SearchDialogWidget(QString styleSheetPath, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui_(std::make_unique<Ui::SearchDialog>())
    , parentWidget_(parent)
{
    ui_->setupUi(this);

    connect(ui_->pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->pushButtonStartSearch, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->pushButtonBrowseFolder, &QPushButton::clicked, this, &SearchDialogWidget::slotBrowseFile);
    connect(ui_->lineEditFilePath, &QLineEdit::textChanged, this, &SearchDialogWidget::textChangedEnterPath);

    // The signal fires only on a change, so the empty field's state is set here. A path given
    // later through SetWordListPath enables the button by the same signal.
    ui_->pushButtonStartSearch->setEnabled(false);
    if (const auto sheet = LoadStyleSheetFile(styleSheetPath))
        setStyleSheet(*sheet);
}

SearchDialogWidget::~SearchDialogWidget() = default;

QString SearchDialogWidget::GetWordListPath() const
{
    return ui_->lineEditFilePath->text();
}

void SearchDialogWidget::SetWordListPath(const QString& path)
{
    ui_->lineEditFilePath->setText(path);
}

// Looks the texts up at the time of the call, so call it again after a change of language.
void SearchDialogWidget::RetranslateTexts()
{
    setWindowTitle(tr("SearchDialogWidget.Title"));
    ui_->labelSourceFile->setText(tr("SearchDialogWidget.labelSourceFile"));
    ui_->pushButtonBrowseFolder->setText(tr("SearchDialogWidget.pushButtonBrowseFolder"));
    ui_->pushButtonStartSearch->setText(tr("SearchDialogWidget.pushButtonStartSearch"));
    ui_->pushButtonCancel->setText(tr("SearchDialogWidget.pushButtonCancel"));
}

void SearchDialogWidget::textChangedEnterPath(const QString& text)
{
    ui_->pushButtonStartSearch->setEnabled(!text.isEmpty());
}

void SearchDialogWidget::slotBrowseFile()
{
    // "Database" is the disambiguation of the translation lookup, not a text to show.
    QFileDialog dialog(parentWidget_, tr("Search.OpenWordListFileDialog.Title", "Database"));
    dialog.setViewMode(QFileDialog::List);
    dialog.setNameFilter(ModelViewController::MVC_Constants::Instance()->wordListFileFilter);
    // Allows a single file that exists, which is why taking the first selected one below is
    // enough.
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog in every environment, so that the modal seam reaches it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Cancelling keeps the path chosen before. RunModal also answers Rejected without showing the
    // dialog once the program has been asked to quit.
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty())
        ui_->lineEditFilePath->setText(files.first());
}
