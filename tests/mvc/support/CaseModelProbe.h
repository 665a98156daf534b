#pragma once

#include "mvc/MVC_Model.h"
#include "widgets/ModalSeam.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <deque>
#include <ostream>
#include <vector>

// Readable texts in the failures of comparisons.
void PrintTo(const QString& text, std::ostream* out);

// One box the model showed, as the examiner saw it.
struct ShownBox {
    QString className;
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Answers every box the model shows, the queued answers first and Ok after them, and keeps what each showed.
class BoxAnswers {
public:
    BoxAnswers();

    void Queue(int answer) { answers_.push_back(answer); }
    const std::vector<ShownBox>& Shown() const { return shown_; }
    // The titles in order, for a short comparison.
    QStringList Titles() const;

private:
    std::vector<ShownBox> shown_;
    std::deque<int> answers_;
    ScopedModalHandler handler_;
};

// Creates the case as a run's start does (MVC_Model::CreateNewCase) and waits with the close's own wait until the
// creation has told its end; whether the case is open.
bool CreateCaseAndWait(ModelViewController::MVC_Model& model, const QString& path);

// Every signal of the case model that tells the view about the case, one line each in the order they came:
// "about to open", "bookmarks <count>", "summary", "opened", "case opened", "created", "after create",
// "closed", "corrupted", "found <bit>", "loaded <bit>", "internal info", "properties", "progress",
// "case info", "message <caption>".
QStringList& RecordSignals(ModelViewController::MVC_Model& model, QStringList& lines);
