#pragma once

#include "pluginmanager/contract/ContractApi.h"
#include "pluginmanager/contract/Status.h"

#include <exception>
#include <string>

namespace PluginManager {

// The contract's exception: its texts live only in the carried status record, so whoever catches it
// hands the outcome on unchanged.
class VKR_CONTRACT_API Exception : public std::exception {
public:
    Exception(int32_t code, const std::u16string& error, const std::u16string& action, const std::u16string& advice);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() override;

    Status& GetStatus();
    const Status& GetStatus() const;

    void SetError(const std::u16string& error);
    void SetAction(const std::u16string& action);
    void SetAdvice(const std::u16string& advice);
    std::u16string GetError() const;
    std::u16string GetAction() const;
    std::u16string GetAdvice() const;

private:
    Status status_;
};

// The examiner asked to stop.
class VKR_CONTRACT_API AbortException : public Exception {
public:
    AbortException();
    AbortException(const AbortException&) = default;
    ~AbortException() override;
};

// Saving data failed, usually for lack of disk space; the message says where.
class VKR_CONTRACT_API IOException : public Exception {
public:
    explicit IOException(const std::string& message);
    IOException(const IOException&) = default;
    ~IOException() override;

    const std::string& GetMessage() const;

private:
    std::string message_;
};

// The device went away while the plug-in talked to it.
class VKR_CONTRACT_API BrokenConnect : public Exception {
public:
    BrokenConnect();
    BrokenConnect(const BrokenConnect&) = default;
    ~BrokenConnect() override;
};

} // namespace PluginManager
