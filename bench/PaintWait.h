#pragma once

class QWidget;

namespace Bench {

// Runs the event loop until the widget has been painted and that paint has been put on the screen, as the program
// paints a new widget: from its event loop, once (a forced repaint would paint it twice). Throws std::runtime_error
// when the application quits first, before the wait or during it, or when no paint comes within the limit.
void WaitForPaint(QWidget& widget, int limitMs = 10000);

} // namespace Bench
