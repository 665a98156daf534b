#pragma once

// Maps the Windows fonts that the forms name ("Trebuchet MS", "Tahoma") to "DejaVu Sans", which every
// machine here has. The program start and the widget test main call it before any widget exists.
void InstallFontSubstitutions();
