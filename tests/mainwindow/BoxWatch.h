/*
 * Answers modal dialogs with Ok for as long as the object lives and keeps copies of what the last
 * message box showed.
 */
#pragma once

#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>
#include <QString>

// Counts the message boxes that come up and notes the last one's look.
struct BoxWatch {
    int boxes = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    const QWidget* parent = nullptr;
    // Declared last so that the fields it writes through this are initialised before it and
    // outlive it.
    ScopedModalHandler handler { [this](QDialog& dialog) {
        ++boxes;
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        EXPECT_NE(box, nullptr);
        if (box) {
            icon = box->icon();
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            parent = box->parentWidget();
        }
        return int(QMessageBox::Ok);
    } };
};
