#include "model/threads/WaitUntil.h"

namespace Model {

void WaitUntil(const std::function<bool()>& holds, const std::function<QMetaObject::Connection(QEventLoop&)>& connectEnd,
    QEventLoop::ProcessEventsFlags flags)
{
    for (;;) {
        QEventLoop loop;
        // Connected before the condition is asked, so that an emission in between still ends the pass.
        connectEnd(loop);
        if (holds())
            return;
        loop.exec(flags);
    }
}

} // namespace Model
