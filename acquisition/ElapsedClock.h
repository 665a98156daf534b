#pragma once

#include <QObject>
#include <QTimer>

namespace Acquisition {

// What times a run: once started it ticks once a second until it is stopped. The program's clock ticks with a
// timer; a test gives the acquisition manager one that it ticks itself.
class ElapsedClock : public QObject {
    Q_OBJECT

public:
    ~ElapsedClock() override;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;

signals:
    void signalTick();
};

// A tick every 1000 ms of real time.
class SecondsClock : public ElapsedClock {
public:
    SecondsClock();

    void Start() override;
    void Stop() override;
    bool IsRunning() const override;

private:
    QTimer timer_;
};

} // namespace Acquisition
