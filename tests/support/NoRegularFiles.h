#pragma once

#include <QString>

#include <chrono>
#include <vector>

// A path that leads to no regular file, and the words the program's log uses for what it leads to.
struct NoRegularFile {
    QString path;
    const char* why;
};

// How long refusing one of them may block (a Deadline) before its test fails: far beyond the second a refusal takes,
// far short of CTest's timeout.
constexpr std::chrono::seconds NoRegularFileDeadline(20);

// In the folder: a FIFO, a link to it, a link to itself, two links to each other, a folder named as a case and a
// link to nothing. Empty when one could not be made.
std::vector<NoRegularFile> MakeNoRegularFiles(const QString& folder);
