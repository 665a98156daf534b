/*
 * Instantiates the template that the header only declares extern for TestView.
 */
#include "tests/mainwindow/ViewWindow.h"

template class FakeControlledWindow<TestView>;
