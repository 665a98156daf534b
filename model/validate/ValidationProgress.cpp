#include "model/validate/ValidationProgress.h"

namespace Model {

namespace {

    struct Range {
        float start;
        float end;
    };

    // Indexed by stage; computing the global hash reports nothing.
    const Range StageRanges[] = { { 0, 100 }, { 0, 20 }, { 20, 60 }, { 60, 100 }, { 0, 100 } };

} // namespace

void ValidationProgress::SetStage(Stage stage)
{
    stage_ = stage;
    start_ = StageRanges[stage].start;
    end_ = StageRanges[stage].end;
    done_ = 0;
    total_ = 1;
}

int ValidationProgress::Advance()
{
    ++done_;
    if (stage_ == ComputingGlobalHash || total_ <= 0)
        return -1;
    const int span = static_cast<int>(end_ - start_);
    const int step = total_ / span;
    if (step != 0 && done_ % step != 0)
        return -1;
    // The total may be an estimate below the rows done: the stage never reports past its part.
    const int counted = done_ < total_ ? done_ : total_;
    return static_cast<int>(start_ + static_cast<float>(span) * static_cast<float>(counted) / static_cast<float>(total_));
}

} // namespace Model
