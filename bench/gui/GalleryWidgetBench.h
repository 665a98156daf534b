#pragma once

namespace GuiBench {

// Ten pages of 100 thumbnails from a worker thread into an offscreen gallery, the gallery cleared before each
// page, while the stall probe watches the GUI thread.
int RunGalleryWidget();

} // namespace GuiBench
