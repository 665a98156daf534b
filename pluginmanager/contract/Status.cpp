/*
 * Keeps a run's outcome in fixed arrays inside the record, writing texts through StoreText and
 * rebuilding strings through ReadText, so the record holds no pointers.
 */
#include "pluginmanager/contract/Status.h"

#include <algorithm>

namespace PluginManager {

Status::Status()
    : code(StatusCode::Successful)
{
    // Clears each array whole, not just its first unit, so that no uninitialised bytes travel with
    // the raw copy.
    std::fill(std::begin(error), std::end(error), u'\0');
    std::fill(std::begin(action), std::end(action), u'\0');
    std::fill(std::begin(advice), std::end(advice), u'\0');
}

void Status::Set(
    int32_t newCode, const std::u16string& newError, const std::u16string& newAction, const std::u16string& newAdvice)
{
    code = newCode;
    StoreText(error, newError);
    StoreText(action, newAction);
    StoreText(advice, newAdvice);
}

std::u16string Status::GetError() const
{
    return ReadText(error);
}

std::u16string Status::GetAction() const
{
    return ReadText(action);
}

std::u16string Status::GetAdvice() const
{
    return ReadText(advice);
}

} // namespace PluginManager
