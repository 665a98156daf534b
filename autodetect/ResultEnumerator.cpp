/*
 * Copies the incoming record, sets this step's name and plug-in identifier on the copy and hands
 * it to the collector, leaving the caller's record unchanged.
 */
#include "autodetect/ResultEnumerator.h"

namespace Autodetect {

ResultEnumerator::ResultEnumerator(ICollector* collector, int32_t pluginId, const std::u16string& name)
    : pluginId_(pluginId)
    , name_(name)
    , collector_(collector)
{
}

void ResultEnumerator::Collect(const DeviceInfo& device)
{
    DeviceInfo stamped(device);
    stamped.SetName(name_);
    stamped.SetPluginId(pluginId_);
    collector_->Found(stamped);
}

} // namespace Autodetect
