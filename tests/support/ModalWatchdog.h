#pragma once

// How long a modal dialog or popup that Qt opened itself may stay open before the watchdog steps in.
constexpr int UnansweredWidgetLimitMs = 3000;

// Watches for modal loops that never pass through the modal seam: Qt's own overwrite question of a save-mode
// file dialog, the menu of a push button. Every 200 ms it looks at the active modal widget and the active popup;
// one that no test handler holds and that stays open longer than the limit fails the running test, naming its
// class, object name and title, and is closed (a dialog rejected, a popup hidden), which ends its loop. A popup
// that a test opens and closes in time (a completer's list) is left alone. End-to-end tests on the plain test
// main may install it alone; it needs the application object.
void InstallModalWatchdog();
