#pragma once

#include <QDir>
#include <QString>

class QDialog;

// Full-screen pictures of one run's steps, for a reviewer to look at, not compared: "NN-<step>.png" in the run's
// folder, numbered in the order the steps come. The pictures of an earlier run go when a new run starts.
class StepScreenshots {
public:
    explicit StepScreenshots(const QString& folder);

    // Saves the whole screen as it is now, the events waiting to paint it delivered first; the file written, or an
    // empty string when nothing could be grabbed or saved.
    QString Take(const QString& step);
    // The same with a dialog that a test's modal handler holds, which nothing shows, shown for the picture and hidden
    // again.
    QString TakeWithDialog(QDialog& dialog, const QString& step);

private:
    QDir folder_;
    int taken_ = 0;
};

// The folder of an edition's pictures: "screenshots/<edition's folder word>" in the build folder that runs the tests.
QString EditionScreenshotFolder(const char* folderWord);
