/*
 * Knows the update question by its label text, counts it, hands it to the callback and answers No,
 * while a different dialog is recorded as a failure and rejected.
 */
#include "tests/mvc/start/endtoend/UpdateQuestion.h"

#include "mvc/MVC_Constants.h"
#include "tests/support/DialogDescription.h"
#include "tests/support/UnansweredDialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>

UpdateQuestionAnswer::UpdateQuestionAnswer(std::function<void(QDialog&)> seen)
    : seen_(std::move(seen))
{
    InstallUnansweredDialogHandlers();
    // The handler captures this. As the last member declared it is destroyed first, while seen_
    // and asked_ still exist.
    handler_ = std::make_unique<ScopedModalHandler>([this](QDialog& dialog) { return Answer(dialog); });
}

int UpdateQuestionAnswer::Answer(QDialog& dialog)
{
    if (!ShowsText(dialog, ModelViewController::MVC_Constants::Instance()->questionNeedUpdate)) {
        ADD_FAILURE() << "A dialog was opened that no test answered: " << DescribeWidget(dialog).toStdString();
        return int(QDialog::Rejected);
    }
    // Counted before the callback, so a wait on Asked() can end while seen_ is still running.
    ++asked_;
    if (seen_)
        seen_(dialog);
    return int(QMessageBox::No);
}

bool ShowsText(const QDialog& dialog, const QString& text)
{
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    return std::any_of(labels.cbegin(), labels.cend(), [&text](const QLabel* label) { return label->text() == text; });
}
