#pragma once

#include <QCoreApplication>

// The one application object of the test process (the test main makes none), whose event loop the
// export's signals and the model's grid reads need.
QCoreApplication& TestApplication();
