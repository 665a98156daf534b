#pragma once

#include <QColor>
#include <QString>

// The caption of a feature button, its three colours and the folder of its pictures, set once per edition.
struct MainTreeItemStyle {
    QString caption;
    QColor first; // a new button
    QColor second; // the selected button
    QColor third; // a button no longer selected
    // The feature icons and the turning wait picture ("wait.png"), drawn to stand out on the edition's ground.
    QString pictureFolder = QStringLiteral(":/VelmoraKR/Resources/Images/");
};
