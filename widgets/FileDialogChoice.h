#pragma once

#include <QString>

class QFileDialog;

namespace ModelViewController {

// A path that begins with a backslash or with two slashes names a network share, which the program refuses.
bool IsNetworkPath(const QString& path);

// The first path the dialog leaves behind after an accept, running it again while there is none; empty when
// the examiner cancelled. A network path typed into the name field comes back as typed: the dialog would
// make "//server/x" the local "/server/x" and "\\x" a name in the current folder.
QString RunUntilChosen(QFileDialog& dialog);

} // namespace ModelViewController
