#pragma once

#include <QColor>
#include <QString>

// The caption of a feature button and its three colours, set once per edition.
struct MainTreeItemStyle {
    QString caption;
    QColor first;  // a new button
    QColor second; // the selected button
    QColor third;  // a button no longer selected
};
