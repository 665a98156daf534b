#pragma once

#include "widgets/ModalSeam.h"

#include <functional>

class QDialog;

// A modal handler that runs the dialog's real exec() and, once it is shown, gives it the answer.
ModalHandler AnswerInsideExec(std::function<void(QDialog&)> answer);

// Answers as the examiner does without the dialog's buttons.
void PressEscape(QDialog& dialog);
void CloseFromTitleBar(QDialog& dialog);
