#pragma once

#include <cstdint>

namespace PluginManager {

class IFeature;

// One option a plug-in offers the examiner before an acquisition. The array and everything it points to
// belong to the plug-in; the host reads key, state and feature and writes only the answer.
struct PreAcquisitionQuestion {
    // NUL-terminated translation key of the option's text.
    const char16_t* key;
    // QuestionRequired: the examiner must tick the option before going on; any other value: the option may stay
    // unticked. Every option is shown unticked.
    int32_t state;
    // Written by the host: 1 when the option ended checked, else 0.
    uint8_t answer;
    // The plug-in's feature object to acquire when the answer is 1; may be null.
    IFeature* feature;
};

constexpr int32_t QuestionRequired = 0;
constexpr int32_t QuestionOptional = 1;

} // namespace PluginManager
