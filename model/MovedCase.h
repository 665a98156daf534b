#pragma once

#include <QMetaType>
#include <QString>

namespace Model {

// What the close of a case found when the case's path no longer led to the file that was open: where that file is
// now and in what state, and what lies at the path. The examiner is told all of it.
struct MovedCase {
    // The path the case was opened by.
    QString path;
    // A name that leads to the case's file now; empty when the close found none.
    QString now;
    // No name leads to the case's file any more: it was deleted, or another file was moved over it.
    bool deleted = false;
    // The case's file is read-only in the engine's mode: at rest.
    bool atRest = false;
    // Another file lies at the path now.
    bool otherAtPath = false;
};

} // namespace Model

Q_DECLARE_METATYPE(Model::MovedCase)
