#pragma once

#include "bench/ModeTable.h"
#include "bench/gui/GalleryWidgetBench.h"

#include <vector>

namespace GuiBench {

int RunTable();
int RunGallery();
int RunSearch();
#ifdef VKR_CONTROLLER_BENCHES
int RunAcquisition();
int RunAcquisitionStart();
int RunAcquisitionEnds();
int RunFirstExport();
int RunFirstTable();
int RunFirstValidation();
int RunGridEnd();
int RunSaveAs();
#endif
#ifdef VKR_VIEW_BENCHES
int RunViewAcquisition();
int RunViewGallery();
int RunViewSearch();
#endif

// The modes of gui-bench, each ending with the StallProbe's RESULT line (bench/StallProbe.h). The GUI issues add
// theirs here: "table" and "gallery-widget" (widgets), "gallery", "search", "acquisition" and the steps that wait on
// a case, "acquisition-start", "acquisition-ends", "grid-end", "first-export", "first-table", "first-validation" and
// "save-as" (the case model and controller), "view-acquisition", "view-gallery" and "view-search" (the main window's views).
inline const std::vector<Bench::Mode>& Modes()
{
    // The view modes run the main window's views on the fake controller, which the tests build.
    static const std::vector<Bench::Mode> modes {
#ifdef VKR_CONTROLLER_BENCHES
        // The controller on the scripted view of the tests.
        { "acquisition", &RunAcquisition },
        { "acquisition-ends", &RunAcquisitionEnds },
        { "acquisition-start", &RunAcquisitionStart },
        { "first-export", &RunFirstExport },
        { "first-table", &RunFirstTable },
        { "first-validation", &RunFirstValidation },
        { "grid-end", &RunGridEnd },
        { "save-as", &RunSaveAs },
#endif
        { "gallery", &RunGallery },
        { "gallery-widget", &RunGalleryWidget },
        { "search", &RunSearch },
        { "table", &RunTable },
#ifdef VKR_VIEW_BENCHES
        { "view-acquisition", &RunViewAcquisition },
        { "view-gallery", &RunViewGallery },
        { "view-search", &RunViewSearch },
#endif
    };
    return modes;
}

} // namespace GuiBench
