#pragma once

#include <QApplication>

// The test process's one application object, which pictures and widgets need (the test main makes none);
// made on first use and kept to the end of the process. Call it before anything makes a plain one.
QApplication& GuiApplication();
