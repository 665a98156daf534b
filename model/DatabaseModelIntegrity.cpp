/*
 * Passes the case's hashing, sealing and validation on to validator_, adding a trace entry to each
 * call. No method here takes lock_ or handles errors, so both are up to the validator and the
 * caller. The ok and cancel flags and the hash list go through as pointers, without a null check.
 */
#include "model/DatabaseModel.h"

#include "model/validate/CaseValidatorWrapper.h"
#include "platform/tracing/Tracing.h"

namespace Model {

QString DatabaseModel::CalculateGlobalDatabaseHash()
{
    TRACE_METHOD("Model::DatabaseModel::CalculateGlobalDatabaseHash");
    return validator_->CalculateGlobalDatabaseHash();
}

QString DatabaseModel::Seal()
{
    TRACE_METHOD("Model::DatabaseModel::Seal");
    return validator_->Seal();
}

// Tells only whether a global hash is stored. Nothing is recalculated, so true does not mean that
// the case still matches its hash; that comparison is left to ValidateGlobalHash.
bool DatabaseModel::IsSealed()
{
    TRACE_METHOD("Model::DatabaseModel::IsSealed");
    return !validator_->StoredGlobalHash().isEmpty();
}

void DatabaseModel::ValidateUnhashedRecords(std::atomic_bool* ok, std::atomic_bool* cancel)
{
    TRACE_METHOD("Model::DatabaseModel::ValidateUnhashedRecords");
    validator_->ValidateUnhashedRecords(ok, cancel);
}

void DatabaseModel::ValidateGlobalHash(std::atomic_bool* ok, std::atomic_bool* cancel)
{
    TRACE_METHOD("Model::DatabaseModel::ValidateGlobalHash");
    validator_->ValidateGlobalHash(ok, cancel);
}

void DatabaseModel::ValidateBinaries(std::atomic_bool* ok, std::atomic_bool* cancel)
{
    TRACE_METHOD("Model::DatabaseModel::ValidateBinaries");
    validator_->ValidateBinaries(ok, cancel);
}

void DatabaseModel::ValidateTables(std::atomic_bool* ok, std::atomic_bool* cancel)
{
    TRACE_METHOD("Model::DatabaseModel::ValidateTables");
    validator_->ValidateTables(ok, cancel);
}

void DatabaseModel::CalculateHashForGrids(GridHashList* hashes)
{
    TRACE_METHOD("Model::DatabaseModel::CalculateHashForGrids");
    validator_->CalculateHashForGrids(hashes);
}

void DatabaseModel::UpdateGridHashes(const GridHashList& hashes)
{
    TRACE_METHOD("Model::DatabaseModel::UpdateGridHashes");
    validator_->UpdateGridHashes(hashes);
}

} // namespace Model
