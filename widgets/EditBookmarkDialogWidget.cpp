/*
 * Lets the user name and describe a bookmark under a one-row preview of the table row it marks.
 * Both setters pass through one template that copies the row and its captions, fills the two text
 * fields and grows the form to fit; GetBookmarkData then reads the fields back. Save starts
 * disabled after each fill, and an edit to either field enables it only while the name is not
 * empty.
 */
#include "widgets/EditBookmarkDialogWidget.h"

#include "platform/text/WholeCharacters.h"
#include "ui_EditBookmarkDialog.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/PlastiqueStyle.h"

#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

namespace {

// A row of more lines than this scrolls in the preview.
constexpr int PreviewRowLines = 5;

// The preview shows the captions and the whole row, up to a few lines of it; the columns scroll sideways.
void FitPreview(QTableWidget& view)
{
    view.resizeRowsToContents();
    // With a line spacing of 16 the cap is 5 * 16 + 2 = 82 pixels, so a row of 200 is shown at 82
    // and one of 30 keeps its 30.
    const int rowHeight = std::min(view.rowHeight(0), PreviewRowLines * view.fontMetrics().lineSpacing() + 2);
    view.setFixedHeight(2 * view.frameWidth() + view.horizontalHeader()->sizeHint().height() + rowHeight
        + view.horizontalScrollBar()->sizeHint().height());
}

} // namespace

EditBookmarkDialogWidget::EditBookmarkDialogWidget(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui_(std::make_unique<Ui::EditBookmarkDialog>())
{
    ui_->setupUi(this);
    ApplyPlastiqueStyle(*ui_->tableWidgetRowView);

    setWindowTitle(tr("EditBookmarkDialogWidget.Title"));
    ui_->labelShortDescription->setText(tr("EditBookmarkDialogWidget.labelShortDescription"));
    ui_->labelDetailedDescription->setText(tr("EditBookmarkDialogWidget.labelDetailedDescription"));
    ui_->labelBookmarkItem->setText(tr("EditBookmarkDialogWidget.labelBookmarkItem"));
    ui_->pushButtonSave->setText(tr("EditBookmarkDialogWidget.pushButtonSave"));
    ui_->pushButtonCancel->setText(tr("EditBookmarkDialogWidget.pushButtonCancel"));

    connect(ui_->pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->pushButtonSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->lineEditName, &QLineEdit::textChanged, this, &EditBookmarkDialogWidget::textChangedName);
    connect(ui_->textEditDetails, &QTextEdit::textChanged, this, &EditBookmarkDialogWidget::textChangedDetails);

    ui_->pushButtonSave->setEnabled(false);
}

EditBookmarkDialogWidget::~EditBookmarkDialogWidget() = default;

// A template because the two sources share no table interface beyond the names used here:
// CustomTableWidget is a QTableView, not a QTableWidget.
template <typename Table>
void EditBookmarkDialogWidget::ShowBookmarkedRow(const Table& source, int row, const Model::BookmarkData& data)
{
    QTableWidget& view = *ui_->tableWidgetRowView;
    const int columns = source.columnCount();
    // A null source cell sets nothing below, so a cell left from an earlier row would otherwise
    // stay in the preview.
    view.clearContents();
    view.setColumnCount(columns);
    view.setRowCount(1);
    ui_->lineEditName->setText(data.name);
    // As plain text: Qt would take a description such as "a < b and c > d" for rich text and lose "< b and c >".
    ui_->textEditDetails->setPlainText(data.description);
    for (int column = 0; column < columns; ++column) {
        // An item can belong to only one table, so the preview gets a clone that it owns.
        if (const QTableWidgetItem* cell = source.item(row, column))
            view.setItem(0, column, cell->clone());
        const QTableWidgetItem* caption = source.horizontalHeaderItem(column);
        // Without an item Qt would show the column's number as its caption; an empty one keeps it
        // blank.
        view.setHorizontalHeaderItem(column, new QTableWidgetItem(caption ? caption->text() : QString()));
    }
    view.horizontalHeader()->setVisible(true);
    FitPreview(view);
    // The form's heights were made for a preview of one short line.
    const int needed = layout()->totalMinimumSize().height();
    setMaximumHeight(std::max(maximumHeight(), needed));
    // Both limits only grow: a minimum of 300 with 340 needed becomes 340, and a later, shorter
    // row leaves it there.
    setMinimumHeight(std::max(minimumHeight(), needed));
    // Filling the fields ran the change handlers, which enable Save for a named bookmark, so this
    // must follow both.
    ui_->pushButtonSave->setEnabled(false);
}

void EditBookmarkDialogWidget::SetBookmarkedRow(CustomTableWidget* table, int row, const Model::BookmarkData& data)
{
    ShowBookmarkedRow(*table, row, data);
}

void EditBookmarkDialogWidget::SetBookmarkedItem(QTableWidget* source, const Model::BookmarkData& data)
{
    ShowBookmarkedRow(*source, 0, data);
}

Model::BookmarkData EditBookmarkDialogWidget::GetBookmarkData() const
{
    Model::BookmarkData data;
    data.name = ui_->lineEditName->text();
    data.description = ui_->textEditDetails->toPlainText();
    return data;
}

void EditBookmarkDialogWidget::textChangedName(QString text)
{
    ui_->pushButtonSave->setEnabled(!text.isEmpty());
}

void EditBookmarkDialogWidget::textChangedDetails()
{
    const QString details = ui_->textEditDetails->toPlainText();
    if (details.size() > MaximumDescriptionLength) {
        // Cutting changes the text again; that second call finds it short enough.
        ui_->textEditDetails->setPlainText(Platform::LeftWholeCharacters(details, MaximumDescriptionLength));
        // Setting the text put the cursor at the start; typing should go on at the end.
        QTextCursor cursor = ui_->textEditDetails->textCursor();
        cursor.movePosition(QTextCursor::End);
        ui_->textEditDetails->setTextCursor(cursor);
    }
    ui_->pushButtonSave->setEnabled(!ui_->lineEditName->text().isEmpty());
}
