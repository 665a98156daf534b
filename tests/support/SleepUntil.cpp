/*
 * Polls about every millisecond and asks once more at the end, so a last-moment change counts.
 */
#include "tests/support/SleepUntil.h"

#include <QDeadlineTimer>
#include <QThread>

bool SleepUntil(const std::function<bool()>& condition, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QThread::msleep(1);
    return condition();
}
