#pragma once

namespace Model {

// The progress of the integrity checks and of the seal: each stage covers a part of the range 0 to 100 and reports
// about one value per percent of its part, however many rows it processes.
class ValidationProgress {
public:
    // Sealing computes the global hash as ComputingGlobalHash does, and reports it.
    enum Stage { ComputingGlobalHash = 0, VerifyingGlobalHash = 1, VerifyingBinaries = 2, ProcessingGrids = 3, Sealing = 4 };

    // Starts a stage: no row done, one expected.
    void SetStage(Stage stage);
    void SetTotal(int total) { total_ = total; }
    Stage CurrentStage() const { return stage_; }
    int Done() const { return done_; }
    // Counts one more row; the percentage to report, or -1 when this row reports none.
    int Advance();

private:
    Stage stage_ = ComputingGlobalHash;
    float start_ = 0;
    float end_ = 100;
    int done_ = 0;
    int total_ = 1;
};

} // namespace Model
