#pragma once

#include <QCoreApplication>

// The one application object of the test process (the test main makes none), whose event loop queued
// signals, timers and blocking answers need. A GUI application made earlier by a test serves as well.
QCoreApplication& TestApplication();
