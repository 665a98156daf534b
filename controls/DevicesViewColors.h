#pragma once

#include <QColor>
#include <QString>

// The device list's two colours, chosen per edition by the main window view.
struct DevicesViewColors {
    QColor first; // the hint text
    QColor second; // every device caption
};

// The caption of one device icon.
struct DeviceItemCaption {
    QString text;
    QColor colour;
};
