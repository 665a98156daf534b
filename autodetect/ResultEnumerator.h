#pragma once

#include "autodetect/ICollector.h"
#include "autodetect/IEnumerator.h"

#include <cstdint>
#include <string>

namespace Autodetect {

// The last step of a detection chain: stamps the record with its plug-in identifier and display
// name and reports it.
class ResultEnumerator : public IEnumerator {
public:
    ResultEnumerator(ICollector* collector, int32_t pluginId, const std::u16string& name);
    void Collect(const DeviceInfo& device) override;

private:
    int32_t pluginId_;
    std::u16string name_;
    ICollector* collector_;
};

} // namespace Autodetect
