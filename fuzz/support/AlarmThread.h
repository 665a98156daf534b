#pragma once

// libFuzzer watches for hangs with SIGALRM, whose handler interrupts whatever call the thread it lands on is in. The
// database engine retries an interrupted call but, when it checks a shared file it has just opened, tests errno
// instead of the call's result: an EINTR left over from an earlier interrupted call makes it retry for ever. From
// this call on, the alarm lands on a thread of its own, and the calling thread and every thread it starts later
// (the engine's among them) no longer take it; a hang's report then shows that thread's stack rather than the
// hanging one's. Once per process; call it before the engine's first attachment.
void RouteAlarmsToAThreadOfTheirOwn();
