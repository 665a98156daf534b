#pragma once

#include "model/RunningStatement.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>

class LoaderWrapper;

namespace Model {
class DatabaseModel;
}

namespace Validator {

// The worker thread that checks an open case against its seal: the global hash, then every binary,
// then every grid. A run ends with exactly one outcome: signalGoodHash, signalBadHash, no signal when
// cancelled, or signalCaseCorrupted followed by signalCloseCaseWithoutSave when a stored value cannot be
// deciphered. Any other failure is logged and ends the run as bad. The object lives on the GUI thread,
// so its slots run there; the run's progress leaves as signalSetProgress.
class CaseValidator : public QThread {
    Q_OBJECT

public:
    CaseValidator(Model::DatabaseModel* model, LoaderWrapper* loader);
    // Cancels a run still going and waits for its end (see WaitForEnd).
    ~CaseValidator() override;

    // The case of the following runs; its progress reaches signalSetProgress. Returns whether the progress
    // connection was made.
    bool SetModel(Model::DatabaseModel* model);
    // Waits until the run has ended while the calling thread keeps delivering its events, so that a
    // blocking signal of the run (the corrupted-case message) reaches its receiver on that thread
    // instead of waiting on it for ever.
    void WaitForEnd();

signals:
    void signalBadHash();
    void signalGoodHash();
    void signalCaseCorrupted();
    void signalCloseCaseWithoutSave();
    void signalSetProgress(int progress);

public slots:
    // Verifies one row's bytes against the expected hash text; the verdict becomes the running one.
    void slotOnValidateRow(QByteArray row, QString hash);
    void slotOnCancelValidate();
    void slotOnSetProgress(int progress);

protected:
    void run() override;

private:
    enum class Outcome { Good, Bad, Cancelled, Corrupted };

    Outcome Validate(Model::DatabaseModel* model);

    std::atomic<Model::DatabaseModel*> model_;
    // The case whose signals reach this object; null once that case object is gone.
    QPointer<Model::DatabaseModel> connected_;
    LoaderWrapper* loader_;
    // Read and written by the run's checks and by the GUI thread's cancel request.
    std::atomic_bool ok_ { true };
    std::atomic_bool cancelled_ { false };
    // The run's statement now, which a cancel ends at once.
    Model::RunningStatement statement_;
};

} // namespace Validator
