#pragma once

#include "pluginmanager/contract/ContractApi.h"
#include "pluginmanager/contract/TextField.h"

#include <cstdint>
#include <string>

namespace PluginManager {

// Status codes with a meaning in the contract; the host treats every code but Successful as a failure.
namespace StatusCode {
    constexpr int32_t Failed = 0;
    constexpr int32_t Aborted = 1;
    constexpr int32_t Error = 3;
    constexpr int32_t Successful = 4;
} // namespace StatusCode

// The outcome of a plug-in run: a code and what went wrong, what was being done and what to do about it.
// It crosses between host and plug-ins as raw memory and is copied as a whole.
struct VKR_CONTRACT_API Status {
    Status();

    void Set(int32_t code, const std::u16string& error, const std::u16string& action, const std::u16string& advice);

    std::u16string GetError() const;
    std::u16string GetAction() const;
    std::u16string GetAdvice() const;

    int32_t code;
    char16_t error[TextFieldLength];
    char16_t action[TextFieldLength];
    char16_t advice[TextFieldLength];
};

} // namespace PluginManager
