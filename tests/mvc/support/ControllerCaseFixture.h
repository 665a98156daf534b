#pragma once

#include "tests/mvc/support/ControllerFixture.h"
#include "tests/mvc/support/Examiner.h"

#include <QMetaObject>
#include <QSemaphore>
#include <QStringList>

#include <atomic>
#include <memory>
#include <string>

namespace Model {
class DatabaseModel;
}
namespace ModelViewController {
class DialogsManager;
class MVC_Model;
}
namespace Validator {
class CaseValidator;
}

// The lines one a line, for readable comparisons.
std::string Joined(const QStringList& lines);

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

// The controller's case copies (a Save As's, a close's save) hold at their start, on the copy's thread, until the test
// says the close came (at the latest after the deadline), then copy as the program does; installed while it lives.
class CopyHeldUntilClose {
public:
    explicit CopyHeldUntilClose(int deadlineMs);
    ~CopyHeldUntilClose();
    CopyHeldUntilClose(const CopyHeldUntilClose&) = delete;
    CopyHeldUntilClose& operator=(const CopyHeldUntilClose&) = delete;

    std::atomic_bool copying { false };
    std::atomic_bool closeCame { false };
    std::atomic_bool copied { false };
    std::atomic_int result { 0 };
};

// The controller over real cases copied from the empty case, its boxes showing their keys, a dialogs manager of
// the view's and a cases folder of the test's own.
class ControllerCaseFixture : public ControllerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The model of the controller under test; a fixture that drives an edition's controller gives its model.
    virtual ModelViewController::MVC_Model& CaseModel();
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
