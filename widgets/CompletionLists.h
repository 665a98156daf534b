#pragma once

class QWidget;

// Closes the name-completion lists of a window's fields and lets them go of their fields until the fields have the
// focus again. A file dialog's list may come up after the dialog has closed (its folder finished loading only
// then), and would stay on screen with the keyboard grabbed: the main window's shortcuts would do nothing.
void ReleaseCompletionLists(QWidget& window);
