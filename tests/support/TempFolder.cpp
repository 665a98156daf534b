/*
 * The process id separates test processes and the atomic counter separates calls within one:
 * "log_4242_0", then "log_4242_1".
 */
#include "tests/support/TempFolder.h"

#include <QCoreApplication>

#include <atomic>
#include <string>
#include <unistd.h>

TempFolder::TempFolder() = default;

std::string UniqueName(const std::string& stem)
{
    static std::atomic<int> counter { 0 };
    return stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}
