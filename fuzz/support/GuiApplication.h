#pragma once

// The one application object of a harness that needs widgets, on the offscreen platform; made on first use.
void EnsureGuiApplication();
