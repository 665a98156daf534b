/*
 * Stores a function at construction and calls it from the destructor; an empty std::function is
 * skipped, not called.
 */
#include "platform/utils/ScopedAction.h"

namespace Utilities {
namespace Common {

    ScopedAction::ScopedAction(std::function<void()> action)
        : action_(std::move(action))
    {
    }

    ScopedAction::~ScopedAction()
    {
        if (!armed_)
            return;
        armed_ = false;
        try {
            if (action_)
                action_();
        } catch (...) {
        }
    }

} // namespace Common
} // namespace Utilities
