#pragma once

#include <QString>

#include <atomic>
#include <functional>

// What the update dialog takes from its surroundings; the program uses DefaultUpdateEnvironment(), a test
// gives its own.
struct UpdateEnvironment {
    // The folder of "update.ini" and of the program that the updater replaces; its absence means the
    // removable drive the program started from is gone.
    QString applicationFolder;
    // PEM certificates trusted for the update server beside the system's own; a file that cannot be opened
    // adds nothing.
    QString caCertificatesFile;
    // Called on the unpacking worker before every entry and every block, with the flag that stops it.
    std::function<void(const std::atomic<bool>& stop)> beforeExtractionStep;
};

// The application's folder and the update server's CA resource.
UpdateEnvironment DefaultUpdateEnvironment();
