#pragma once

#include "controls/DevicesViewColors.h"

#include <QMutex>
#include <QVariant>
#include <QVector>
#include <QWidget>

namespace Controls {
class DevicesView;
}

// The main window form's holder of the device list: makes the view on the first device and forwards its selection.
class DevicesViewWidget : public QWidget {
    Q_OBJECT

public:
    explicit DevicesViewWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetColors(const DevicesViewColors& colours);
    DevicesViewColors GetColors() const { return colours; }
    void AddDevice(const QPixmap& picture, QString caption, QVariant deviceInfo, int pluginId);
    void RemoveDevice(int index);
    QVector<QVariant> GetDevices() const;
    void Clear();

    Controls::DevicesView* View() const { return view; }

signals:
    void signalItemSelected(QVariant deviceInfo);

public slots:
    void slotItemSelected(QVariant deviceInfo);

private:
    void CreateView();

    QMutex mutex;
    Controls::DevicesView* view = nullptr;
    bool created = false;
    DevicesViewColors colours;
};
