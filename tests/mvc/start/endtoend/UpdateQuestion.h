#pragma once

#include "widgets/ModalSeam.h"

#include <functional>
#include <memory>

class QString;

class QDialog;

// The examiner's answer to the update question that the QFP and TK editions ask shortly after their start: No, which
// keeps the program from going online. Made before the program starts, since the question may come before the
// first step; it stays on top of the unanswered-dialog handlers, which it installs first. Any other dialog that
// reaches it, and no step answers, fails the test as theirs would.
class UpdateQuestionAnswer {
public:
    // seen runs with the question shown, before it is answered.
    explicit UpdateQuestionAnswer(std::function<void(QDialog&)> seen);

    // How often the question has come.
    int Asked() const { return asked_; }

private:
    int Answer(QDialog& dialog);

    std::function<void(QDialog&)> seen_;
    int asked_ = 0;
    std::unique_ptr<ScopedModalHandler> handler_;
};

// Whether one of the dialog's labels reads exactly the text: a message box's or a box with check boxes'.
bool ShowsText(const QDialog& dialog, const QString& text);
