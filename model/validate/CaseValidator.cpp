#include "model/validate/CaseValidator.h"

#include "model/CaseCorruptedException.h"
#include "model/DatabaseModel.h"
#include "model/JoinedBulkRead.h"
#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/LoaderWrapper.h"

#include <stdexcept>

namespace Validator {

CaseValidator::CaseValidator(Model::DatabaseModel* model, LoaderWrapper* loader)
    : model_(model)
    , loader_(loader)
{
    TRACE_METHOD("Validator::CaseValidator::CaseValidator");
}

CaseValidator::~CaseValidator()
{
    TRACE_METHOD("Validator::CaseValidator::~CaseValidator");
    Platform::JoinThread(
        *this, [this] { slotOnCancelValidate(); }, QEventLoop::AllEvents);
}

bool CaseValidator::SetModel(Model::DatabaseModel* model)
{
    model_ = model;
    // Connections to an earlier case (or to this one from an earlier call) are made afresh.
    if (connected_)
        disconnect(connected_, nullptr, this, nullptr);
    connected_ = model;
    if (!model)
        return false;
    connect(model, &Model::DatabaseModel::signalOnGetRow, this, &CaseValidator::slotOnValidateRow, Qt::BlockingQueuedConnection);
    // Direct: the stages' progress is passed on from the run's own thread, so it stays in order with the
    // 0 and 100 the run emits there itself.
    return static_cast<bool>(connect(model, &Model::DatabaseModel::signalOnChangeValidationProgress, this,
        &CaseValidator::slotOnSetProgress, Qt::DirectConnection));
}

void CaseValidator::WaitForEnd()
{
    Platform::JoinThread(*this, {}, QEventLoop::AllEvents);
}

void CaseValidator::slotOnValidateRow(QByteArray row, QString hash)
{
    TRACE_METHOD("Validator::CaseValidator::slotOnValidateRow");
    try {
        if (!loader_) {
            Tracer::PrintError("loaderWrapper_ == NULL");
            throw std::runtime_error("loaderWrapper_ == NULL");
        }
        ok_ = loader_->VerifyData(row.constData(), row.size(), hash.toLatin1().constData()) == 1;
    } catch (const std::exception& error) {
        // A slot lets nothing escape: the row counts as a mismatch.
        Tracer::PrintError("Validator::CaseValidator::slotOnValidateRow -> %s", error.what());
        ok_ = false;
    }
}

void CaseValidator::slotOnCancelValidate()
{
    cancelled_ = true;
    statement_.Cancel();
}

void CaseValidator::slotOnSetProgress(int progress)
{
    emit signalSetProgress(progress);
}

void CaseValidator::run()
{
    ok_ = true;
    cancelled_ = false;
    TRACE_METHOD("Validator::CaseValidator::run");
    Model::DatabaseModel* model = model_;
    Outcome outcome = Outcome::Bad;
    try {
        outcome = Validate(model);
    } catch (const Model::Utils::CaseCorruptedException&) {
        Tracer::PrintError("Validator::CaseValidator::run -> the case is corrupted.");
        outcome = Outcome::Corrupted;
    } catch (const std::exception& error) {
        Tracer::PrintError("Validator::CaseValidator::run -> %s", error.what());
    } catch (...) {
        Tracer::PrintError("Validator::CaseValidator::run -> Unhandled exception.");
    }
    // A cancel ends the running statement with an error: that failure is the cancel's, not the case's.
    if (cancelled_)
        outcome = Outcome::Cancelled;
    // The case may be closed as soon as the outcome is known; this thread's connection must be gone by then.
    if (model) {
        try {
            model->CloseThreadConnection();
        } catch (const std::exception& error) {
            Tracer::PrintError("Validator::CaseValidator::run -> %s", error.what());
        }
    }
    switch (outcome) {
    case Outcome::Good:
        emit signalGoodHash();
        break;
    case Outcome::Bad:
        emit signalBadHash();
        break;
    case Outcome::Corrupted:
        emit signalCaseCorrupted();
        emit signalCloseCaseWithoutSave();
        break;
    case Outcome::Cancelled:
        break;
    }
}

CaseValidator::Outcome CaseValidator::Validate(Model::DatabaseModel* model)
{
    if (!model) {
        Tracer::PrintError("model == NULL");
        throw std::runtime_error("model == NULL");
    }
    // A case with nothing in it was never written to, as long as it carries no seal; a sealed one is
    // checked against its seal, so that a case emptied after sealing fails.
    if (model->IsEmpty() && !model->IsSealed())
        return Outcome::Good;
    emit signalSetProgress(0);
    // Every stage reads inside one read transaction: the verdict is on the case as it stood at one moment, and the
    // stages' many statements cost one transaction. The grids' stage goes on in it and ends it.
    const Model::JoinedBulkRead read(*model);
    const Model::RunningStatement::Watch watch(statement_, *model);
    Tracer::PrintLevel1("Reading unhashed records");
    model->ValidateUnhashedRecords(&ok_, &cancelled_);
    Tracer::PrintLevel1("Validating Global Hash");
    model->ValidateGlobalHash(&ok_, &cancelled_);
    Tracer::PrintLevel1("Validating binaries...");
    model->ValidateBinaries(&ok_, &cancelled_);
    Tracer::PrintLevel1("Validating Grids...");
    model->ValidateTables(&ok_, &cancelled_);
    emit signalSetProgress(100);
    if (cancelled_) {
        Tracer::PrintLevel1("Validation was canceled");
        return Outcome::Cancelled;
    }
    return ok_ ? Outcome::Good : Outcome::Bad;
}

} // namespace Validator
