#pragma once

#include <new>
#include <utility>

namespace Platform {

// An object whose destructor never runs, for state that threads may still use while static objects are torn down
// at exit. It lives in its module's own static storage rather than on the heap, so a plug-in unloaded with its copy
// leaves no block behind that nothing points to any more.
template <typename T> class NeverDestroyed {
public:
    template <typename... Arguments> explicit NeverDestroyed(Arguments&&... arguments)
    {
        new (storage_) T(std::forward<Arguments>(arguments)...);
    }
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    T& Get() { return *std::launder(reinterpret_cast<T*>(storage_)); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

} // namespace Platform
