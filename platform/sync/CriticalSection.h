#pragma once

#include <mutex>

namespace Platform {

// A recursive lock: the owning thread may enter it again.
class CriticalSection {
public:
    CriticalSection() = default;
    virtual ~CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

// Scope guard: the section is left on every path out of the scope.
class AutoCriticalSection {
public:
    explicit AutoCriticalSection(CriticalSection& section)
        : section_(&section)
    {
        section_->Enter();
    }
    virtual ~AutoCriticalSection() { section_->Leave(); }
    AutoCriticalSection(const AutoCriticalSection&) = delete;
    AutoCriticalSection& operator=(const AutoCriticalSection&) = delete;

private:
    CriticalSection* section_;
};

} // namespace Platform
