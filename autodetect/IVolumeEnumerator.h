#pragma once

#include "autodetect/IEnumerator.h"

#include <string>

namespace Autodetect {

// The mass-storage enumerator as the watcher drives it: Collect is its start-up scan; volume arrivals
// and removals come from the event thread, named by block device node in its own case. A removal
// returns only once the volume's work has stopped, because the watcher reports the loss right after.
class IVolumeEnumerator : public IEnumerator {
public:
    virtual void VolumeArrival(const std::u16string& volume) = 0;
    virtual void VolumeRemoved(const std::u16string& volume) = 0;
};

} // namespace Autodetect
