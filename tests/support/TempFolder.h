#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh folder for one test, removed with it.
class TempFolder {
public:
    TempFolder();
    QString Path() const { return folder_.path(); }
    QString File(const QString& name) const { return folder_.filePath(name); }
    std::string FileUtf8(const QString& name) const { return File(name).toStdString(); }

private:
    QTemporaryDir folder_;
};

// A name no other test process uses at the same time (logs beside the test binaries are shared).
std::string UniqueName(const std::string& stem);
