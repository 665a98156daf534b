#pragma once

namespace ModelViewController {

// Which actions the view offers: none of a case, those of a case that received data in this run (it can
// be saved), or those of any other open case.
enum DataBaseModelState {
    NoCaseOpen = 0,
    CaseWithNewData = 1,
    CaseOpen = 2,
};

} // namespace ModelViewController
