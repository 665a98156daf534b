/*
 * Remembers the last selected service and one backup of it, under a single mutex so that code and
 * text change together. A second BackUp overwrites the first.
 */
#include "oblin/Services.h"

#include <mutex>
#include <optional>

namespace Oblin::Services {

namespace {

    std::mutex lock;
    ServiceSelection current;
    std::optional<ServiceSelection> backup;

} // namespace

void Select(int code, const std::u16string& text)
{
    std::lock_guard<std::mutex> guard(lock);
    current = ServiceSelection { code, text };
}

void BackUp()
{
    std::lock_guard<std::mutex> guard(lock);
    backup = current;
}

bool RestoreBackup()
{
    std::lock_guard<std::mutex> guard(lock);
    if (!backup)
        return false;
    current = *backup;
    // A backup serves once: another RestoreBackup without a new BackUp answers false.
    backup.reset();
    return true;
}

} // namespace Oblin::Services
