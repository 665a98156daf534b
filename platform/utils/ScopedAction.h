#pragma once

#include <functional>

namespace Utilities {
namespace Common {

    // Runs its function once when the scope ends; an exception the function throws is swallowed, as it
    // runs from a destructor.
    class ScopedAction {
    public:
        explicit ScopedAction(std::function<void()> action);
        virtual ~ScopedAction();
        ScopedAction(const ScopedAction&) = delete;
        ScopedAction& operator=(const ScopedAction&) = delete;

    private:
        std::function<void()> action_;
        bool armed_ = true;
    };

} // namespace Common
} // namespace Utilities
