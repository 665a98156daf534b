/*
 * Fills a form from a case record, holds the texts to given lengths while the user types, and
 * reads them back as a new record. SetCaseInfo sets limits and texts. Line edits then enforce
 * their own maximum, with DropSplitCharacter tidying up after them, while the two text edits are
 * cut by CutToLimit from their change slots, against limits kept in the widget. GetCaseInfo
 * returns whatever the fields show, whether the dialog was accepted or rejected, so the caller has
 * to look at the dialog's result first.
 */
#include "widgets/CaseInfoDialogWidget.h"

#include "platform/text/WholeCharacters.h"
#include "ui_CaseInfoDialog.h"
#include "widgets/StyleSheetFile.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace {

// Lies below any text length, so that a limit of 0 stays a real one.
constexpr int NoLimit = -1;

int LengthOf(const QHash<QString, int>& columnLengths, const char* column)
{
    // The key must match exactly, case included: a misspelt column is not reported, its field just
    // gets no limit from here.
    return columnLengths.value(QLatin1String(column), NoLimit);
}

void SetText(QLineEdit* field, const QString& text, int maxLength)
{
    // Without a length the form's own maximum stays; 0 would empty the field. The field's own cut would split a
    // character beyond the basic plane, so a longer stored text is cut here first.
    if (maxLength == NoLimit) {
        field->setText(text);
        return;
    }
    // The limit goes before the text, since setText cuts at the maximum in force: a text set first
    // would be cut at the former one.
    field->setMaxLength(maxLength);
    field->setText(Platform::LeftWholeCharacters(text, maxLength));
}

// A line edit cuts typed or pasted text at its limit by UTF-16 units: the half of a character beyond the basic
// plane that fitted goes again.
void DropSplitCharacter(QLineEdit* field)
{
    // Looking before the cursor is enough, because an insertion leaves the cursor behind what was
    // inserted. With a maximum of 5 and "abcd" in the field, a surrogate pair leaves its high half
    // at index 4 and the cursor at 5, the text's end; the removal gives "abcd" with the cursor at
    // 4.
    const QString text = field->text();
    const int cursor = field->cursorPosition();
    // The order of the tests keeps both at() calls inside the text: cursor 0 has no character
    // before it, and a cursor at the end has none after it.
    const bool split
        = cursor > 0 && text.at(cursor - 1).isHighSurrogate() && (cursor == text.size() || !text.at(cursor).isLowSurrogate());
    if (!split)
        return;
    // setText raises textChanged, so this function runs again inside the call. It then checks the
    // text's last character, as setText leaves the cursor at the end, which is also why the cursor
    // is put back afterwards.
    field->setText(QString(text).remove(cursor - 1, 1));
    field->setCursorPosition(cursor - 1);
}

// Cuts a text edit back to its limit and leaves the cursor at the end, where typing goes on.
void CutToLimit(QTextEdit* field, int maxLength)
{
    // This test has to come before the comparison of sizes: against -1 even an empty text would
    // count as too long.
    if (maxLength == NoLimit)
        return;
    const QString text = field->toPlainText();
    if (text.size() <= maxLength)
        return;
    // Raises textChanged and so enters this function again through the slot; the nested call finds
    // the text within the limit and returns, which ends the recursion.
    field->setPlainText(Platform::LeftWholeCharacters(text, maxLength));
    field->moveCursor(QTextCursor::End);
}

} // namespace

CaseInfoDialogWidget::CaseInfoDialogWidget(QString styleSheetPath, Qt::WindowFlags, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , ui_(std::make_unique<Ui::CaseInfoDialog>())
{
    // Creates the fields, so it precedes every other use of ui_ and the search for line edits
    // below.
    ui_->setupUi(this);

    setWindowTitle(tr("CaseInfoDialogWidget.Title"));
    ui_->groupBoxGeneralInfo->setTitle(tr("CaseInfoDialogWidget.GeneralInfo.Title"));
    ui_->groupBoxExaminerInfo->setTitle(tr("CaseInfoDialogWidget.ExaminerInfo.Title"));
    ui_->labelCaseNumber->setText(tr("CaseInfoDialogWidget.GeneralInfo.CaseNumber"));
    ui_->labelEvidenceNumber->setText(tr("CaseInfoDialogWidget.GeneralInfo.EvidenceNumber"));
    ui_->labelCompany->setText(tr("CaseInfoDialogWidget.GeneralInfo.Company"));
    ui_->labelDeviceInformation->setText(tr("CaseInfoDialogWidget.GeneralInfo.DeviceInformation"));
    ui_->labelExaminer->setText(tr("CaseInfoDialogWidget.ExaminerInfo.Examiner"));
    ui_->labelAddress1->setText(tr("CaseInfoDialogWidget.ExaminerInfo.Address1"));
    ui_->labelAddress2->setText(tr("CaseInfoDialogWidget.ExaminerInfo.Address2"));
    ui_->labelCity->setText(tr("CaseInfoDialogWidget.ExaminerInfo.City"));
    ui_->labelState->setText(tr("CaseInfoDialogWidget.ExaminerInfo.State"));
    ui_->labelZip->setText(tr("CaseInfoDialogWidget.ExaminerInfo.Zip"));
    ui_->labelCountry->setText(tr("CaseInfoDialogWidget.ExaminerInfo.Country"));
    ui_->labelPhone->setText(tr("CaseInfoDialogWidget.ExaminerInfo.Phone"));
    ui_->labelFax->setText(tr("CaseInfoDialogWidget.ExaminerInfo.Fax"));
    ui_->labelEmail->setText(tr("CaseInfoDialogWidget.ExaminerInfo.Email"));
    ui_->labelNotes->setText(tr("CaseInfoDialogWidget.ExaminerInfo.Notes"));
    ui_->pushButtonClear->setText(tr("CaseInfoDialogWidget.ExaminerInfo.Clear"));
    ui_->pushButtonSaveCaseInfo->setText(tr("CaseInfoDialogWidget.ExaminerInfo.Save"));
    ui_->pushButtonCancelCaseInfo->setText(tr("CaseInfoDialogWidget.ExaminerInfo.Cancel"));

    // Save and Cancel just close the dialog with a result; storing the texts is left to the
    // caller.
    connect(ui_->pushButtonCancelCaseInfo, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->pushButtonSaveCaseInfo, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->pushButtonClear, &QPushButton::clicked, this, &CaseInfoDialogWidget::slotClear);
    // QTextEdit has no maximum length of its own, so these slots supply one. They also run for
    // texts set by the program, which SetCaseInfo relies on.
    connect(ui_->lineEditDeviceInfo, &QTextEdit::textChanged, this, &CaseInfoDialogWidget::textChangedDeviceInfo);
    connect(ui_->lineEditNotes, &QTextEdit::textChanged, this, &CaseInfoDialogWidget::textChangedNotes);
    for (QLineEdit* field : findChildren<QLineEdit*>())
        connect(field, &QLineEdit::textChanged, field, [field] { DropSplitCharacter(field); });

    // If no sheet is loaded, the dialog keeps the style it inherits.
    if (const auto sheet = LoadStyleSheetFile(styleSheetPath))
        setStyleSheet(*sheet);
}

// Defined here because ui_ can delete the form only where its type is complete; the header merely
// declares it.
CaseInfoDialogWidget::~CaseInfoDialogWidget() = default;

void CaseInfoDialogWidget::SetCaseInfo(const Model::CaseInfo& info, const QHash<QString, int>& columnLengths)
{
    SetText(ui_->lineEditCaseNumber, info.caseNumber, LengthOf(columnLengths, "CASE_NUMBER"));
    SetText(ui_->lineEvidenceNumber, info.evidenceNumber, LengthOf(columnLengths, "EVIDENCE_NUMBER"));
    SetText(ui_->lineEditCompany, info.company, LengthOf(columnLengths, "COMPANY"));
    // The limit first, so that the text-change slot cuts a longer stored text at once. The stored texts are
    // plain: read as rich text, one holding "<" would change before it is saved again.
    deviceInfoMaxLength = LengthOf(columnLengths, "DEVICE_INFORMATION");
    ui_->lineEditDeviceInfo->setPlainText(info.deviceInformation);
    SetText(ui_->lineEditExaminer, info.examiner, LengthOf(columnLengths, "EXAMINER"));
    SetText(ui_->lineEdit_Adress1, info.address1, LengthOf(columnLengths, "ADDRESS1"));
    SetText(ui_->lineEdit_Adress2, info.address2, LengthOf(columnLengths, "ADDRESS2"));
    SetText(ui_->lineEditCountry, info.country, LengthOf(columnLengths, "COUNTRY"));
    SetText(ui_->lineEdit_City, info.city, LengthOf(columnLengths, "CITY"));
    SetText(ui_->lineEditState, info.state, LengthOf(columnLengths, "STATE"));
    SetText(ui_->lineEditPhone, info.phone, LengthOf(columnLengths, "PHONE"));
    SetText(ui_->lineEditZip, info.zip, LengthOf(columnLengths, "ZIP"));
    SetText(ui_->lineEditFax, info.fax, LengthOf(columnLengths, "FAX"));
    SetText(ui_->lineEditEMail, info.email, LengthOf(columnLengths, "EMAIL"));
    // The notes' limit is looked up under EXAMINERINFO, a key that does not resemble the field's
    // name.
    notesMaxLength = LengthOf(columnLengths, "EXAMINERINFO");
    ui_->lineEditNotes->setPlainText(info.examinerNotes);
}

Model::CaseInfo CaseInfoDialogWidget::GetCaseInfo() const
{
    // The texts are matched to the record by position alone, and all have the same type, so two
    // swapped ones would still compile. The order is not that of SetCaseInfo: there the country
    // comes before the city, here after the zip.
    return Model::CaseInfo { ui_->lineEditCaseNumber->text(), ui_->lineEvidenceNumber->text(), ui_->lineEditCompany->text(),
        ui_->lineEditDeviceInfo->toPlainText(), ui_->lineEditExaminer->text(), ui_->lineEdit_Adress1->text(),
        ui_->lineEdit_Adress2->text(), ui_->lineEdit_City->text(), ui_->lineEditState->text(), ui_->lineEditZip->text(),
        ui_->lineEditCountry->text(), ui_->lineEditPhone->text(), ui_->lineEditFax->text(), ui_->lineEditEMail->text(),
        ui_->lineEditNotes->toPlainText() };
}

// Runs on every change of the text, including the one its own cut makes.
void CaseInfoDialogWidget::textChangedDeviceInfo()
{
    CutToLimit(ui_->lineEditDeviceInfo, deviceInfoMaxLength);
}

void CaseInfoDialogWidget::textChangedNotes()
{
    CutToLimit(ui_->lineEditNotes, notesMaxLength);
}

// Empties the fields but keeps their limits. The record given to SetCaseInfo is not touched, so
// Cancel after Clear still discards the change.
void CaseInfoDialogWidget::slotClear()
{
    ui_->lineEditCaseNumber->clear();
    ui_->lineEvidenceNumber->clear();
    ui_->lineEditCompany->clear();
    ui_->lineEditDeviceInfo->clear();
    ui_->lineEditExaminer->clear();
    ui_->lineEdit_Adress1->clear();
    ui_->lineEdit_Adress2->clear();
    ui_->lineEditCountry->clear();
    ui_->lineEdit_City->clear();
    ui_->lineEditState->clear();
    ui_->lineEditPhone->clear();
    ui_->lineEditZip->clear();
    ui_->lineEditFax->clear();
    ui_->lineEditEMail->clear();
    ui_->lineEditNotes->clear();
}

void CaseInfoDialogWidget::keyPressEvent(QKeyEvent* event)
{
    // Enter and Return never press a button here; in the text edits they start a new line.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        QDialog::keyPressEvent(event);
        return;
    }
    // Keys that the focused field has taken do not come here. For the rest QDialog's handler is
    // left out, since it would click the default button on Enter.
    event->ignore();
}
