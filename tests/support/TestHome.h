#pragma once

// Points HOME and the XDG folders at a fresh temporary folder, removed when the process ends, so that nothing a
// widget test does (settings, caches, lock files) reaches the examiner's own folders. Call it before the
// application object exists; the runtime folder has mode 0700, as Qt and the lock files require.
void UseTemporaryHome();
