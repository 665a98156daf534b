/*
 * Builds the exceptions through which failures and cancellation travel. A code and three texts go
 * into one status record, and the setters and getters work on that record, so a catcher can reword
 * an error and pass the same record on. The derived types differ in the code and texts they
 * preset: an abort carries StatusCode::Aborted, the other two StatusCode::Error.
 */
#include "pluginmanager/contract/Exception.h"

namespace PluginManager {

Exception::Exception(int32_t code, const std::u16string& error, const std::u16string& action, const std::u16string& advice)
{
    status_.Set(code, error, action, advice);
}

Exception::~Exception() = default;

// Hands out the record itself, not a copy, so changes made through it show up in GetError and its
// siblings.
Status& Exception::GetStatus()
{
    return status_;
}

const Status& Exception::GetStatus() const
{
    return status_;
}

void Exception::SetError(const std::u16string& error)
{
    StoreText(status_.error, error);
}

void Exception::SetAction(const std::u16string& action)
{
    StoreText(status_.action, action);
}

void Exception::SetAdvice(const std::u16string& advice)
{
    StoreText(status_.advice, advice);
}

std::u16string Exception::GetError() const
{
    return status_.GetError();
}

std::u16string Exception::GetAction() const
{
    return status_.GetAction();
}

std::u16string Exception::GetAdvice() const
{
    return status_.GetAdvice();
}

AbortException::AbortException()
    : Exception(StatusCode::Aborted, u"Acquisition has been aborted", u"Plugin.Action.Acquisition", u"None")
{
}

AbortException::~AbortException() = default;

// The message stays outside the status record, so code that passes on only GetStatus() loses it.
IOException::IOException(const std::string& message)
    : Exception(StatusCode::Error, u"Plugin.Error.IOError", u"Plugin.Action.SavingData", u"Plugin.Advice.CheckFreeSpace")
    , message_(message)
{
}

IOException::~IOException() = default;

const std::string& IOException::GetMessage() const
{
    return message_;
}

BrokenConnect::BrokenConnect()
    : Exception(
        StatusCode::Error, u"Plugin.Error.ConnectionBroken", u"Plugin.Action.Acquisition", u"Plugin.Advice.CheckConnection")
{
}

BrokenConnect::~BrokenConnect() = default;

} // namespace PluginManager
