#pragma once

#include "tests/mvc/support/ControllerFixture.h"
#include "widgets/ModalSeam.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QSemaphore>
#include <QStringList>
#include <QTranslator>

#include <atomic>
#include <deque>
#include <string>
#include <memory>

namespace Model {
class DatabaseModel;
}
namespace ModelViewController {
class DialogsManager;
}
namespace Validator {
class CaseValidator;
}

// How the examiner answers one dialog: a file dialog with a path typed into its name field (an empty path
// cancels), a box with a button, the box with check boxes with a button after checking its box or not.
struct Reply {
    QString path;
    int button = QMessageBox::Ok;
    bool check = false;
};

// The lines one a line, for readable comparisons.
std::string Joined(const QStringList& lines);

Reply Typed(const QString& path);
Reply Pressed(int button, bool check = false);

// Answers the controller's dialogs in order and notes each: "file <title>", "box <title>|<text>" or
// "check <title>|<text>". A dialog beyond the replies fails the test.
class Examiner {
public:
    explicit Examiner(std::deque<Reply> replies = {});

    QStringList shown;

private:
    int Answer(QDialog& dialog);

    std::deque<Reply> replies_;
    ScopedModalHandler handler_;
};

// Holds the validator's next run at its start, on the run's own thread, until released (at the latest when this goes).
class HeldValidation {
public:
    explicit HeldValidation(Validator::CaseValidator& validator);
    ~HeldValidation();
    // Whether the run reached its start within a minute; this thread's events go on meanwhile.
    bool WaitUntilHeld();
    void Release();

private:
    std::atomic_bool held_ { false };
    QSemaphore go_;
    QMetaObject::Connection connection_;
};

// Shows the controller's and the model's keys with their disambiguation ("Key [1]"), so that a test sees which
// entry a box asked for.
class KeyTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int) const override;
    bool isEmpty() const override { return false; }
};

// The controller over real cases copied from the empty case, its boxes showing their keys, a dialogs manager of
// the view's and a cases folder of the test's own.
class ControllerCaseFixture : public ControllerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A copy of the empty case, with a stored root item when asked: an opened case that is not empty.
    QString NewCase(const QString& name, bool withRoot = false);
    Model::DatabaseModel* Database();
    void Open(const QString& path);
    // The case as an acquisition leaves it: its root item made in this run.
    QString OpenWithNewData(const QString& name);
    // The path of the open case, empty when none is open.
    QString OpenPath();
    static QString SaveQuestion(const char* title);

    std::shared_ptr<ModelViewController::DialogsManager> dialogs_;
    KeyTranslator keys_;
};
