#pragma once

// The widget test main's answer to a dialog or menu that reaches the modal seam while no test handler is
// installed: the running test fails, naming the widget, and the dialog gets Rejected (a menu: no action), so a
// forgotten dialog never hangs a test run. End-to-end tests on the plain test main may install it alone.
void InstallUnansweredDialogHandlers();
