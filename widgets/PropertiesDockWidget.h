#pragma once

#include <QDockWidget>
#include <QPointer>

// A dock whose close hides the panel holding it (its parent) instead of the dock itself, so that the main
// window can show the whole panel again.
class PropertiesDockWidget : public QDockWidget {
    Q_OBJECT

public:
    explicit PropertiesDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The parent given at construction; guarded, as the dock may be moved to another parent.
    QPointer<QWidget> parentWidget_;
};
