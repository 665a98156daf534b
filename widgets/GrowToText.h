#pragma once

class QWidget;

// Keeps a control's size where its text fits and lets it grow to its text where the font at hand is wider than the
// one the size was made for: a button to its size hint, a wrapped label to the height its text needs at its width,
// a container to the minimum size of its layout. It is measured again whenever it is shown, its style changes or
// (a container) a child changes size, when the texts and sheets are in place.
void GrowToText(QWidget& control);
