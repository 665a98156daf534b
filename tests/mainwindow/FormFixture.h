#pragma once

#include "ui_VelmoraKR.h"

#include <gtest/gtest.h>

#include <QMainWindow>

#include <memory>

// One form built on a plain window for the whole suite: the tests only read the state that setupUi leaves.
class FormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = std::make_unique<QMainWindow>();
        form = std::make_unique<Ui::VelmoraKRClass>();
        form->setupUi(window.get());
    }
    static void TearDownTestSuite()
    {
        form.reset();
        window.reset();
    }

    template <typename T = QWidget> static T* Find(const char* name) { return window->findChild<T*>(QLatin1String(name)); }

    static inline std::unique_ptr<QMainWindow> window;
    static inline std::unique_ptr<Ui::VelmoraKRClass> form;
};
