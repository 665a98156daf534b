#pragma once

#include "model/records/CaseInfo.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <memory>

class QTextEdit;

namespace Ui {
class CaseInfoDialog;
}

// The modal dialog in which the examiner edits the fifteen texts of the open case's information, each field held
// to the length of its column. It never touches the case database: the record comes in and goes out by value.
class CaseInfoDialogWidget : public QDialog {
    Q_OBJECT

public:
    // Always a tool window: flags is not used.
    CaseInfoDialogWidget(QString styleSheetPath, Qt::WindowFlags flags = {}, QWidget* parent = nullptr);
    ~CaseInfoDialogWidget() override;

    // Fills the fields and limits each to its column's length; a column missing from columnLengths leaves its
    // field without a limit of its own.
    void SetCaseInfo(const Model::CaseInfo& info, const QHash<QString, int>& columnLengths);
    Model::CaseInfo GetCaseInfo() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void textChangedDeviceInfo();
    void textChangedNotes();
    void slotClear();

private:
    std::unique_ptr<Ui::CaseInfoDialog> ui_;
    // 0 until SetCaseInfo; negative for no limit.
    int deviceInfoMaxLength = 0;
    int notesMaxLength = 0;
};
