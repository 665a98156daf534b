#pragma once

#include <QString>

#include <vector>

// A path that leads to no regular file, and the words the program's log uses for what it leads to.
struct NoRegularFile {
    QString path;
    const char* why;
};

// In the folder: a FIFO, a link to it, a link to itself, two links to each other, a folder named as a case and a
// link to nothing. Empty when one could not be made.
std::vector<NoRegularFile> MakeNoRegularFiles(const QString& folder);
