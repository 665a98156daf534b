#pragma once

#include "mainwindow/MVC_View_KRBOX.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/mvc/support/FakeKrboxController.h"

// A main window with the KRBOX edition's view and, over it, the scripted KRBOX controller, wired to the view as the
// program's KRBOX controller wires itself; made with the edition's code.
using KrboxWindow = FakeControlledWindow<ModelViewController::MVC_View_KRBOX, FakeKrboxController>;
