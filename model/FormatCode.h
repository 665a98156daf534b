#pragma once

#include <QSet>
#include <QString>

#include <map>

namespace Model::FormatCode {

// The code of the case format as the program's own scripts make it: each procedure's and view's source, as the engine
// keeps it (the text after AS), in the form that Normalised gives, by name.
struct Objects {
    std::map<QString, QString> procedures;
    std::map<QString, QString> views;
};

// What one statement of a script does to the procedures and views.
struct Effect {
    enum class Kind {
        // Makes, alters or makes anew a procedure or view.
        Makes,
        Drops,
        // Anything else: a statement that may run procedures or read views.
        Other,
    };
    Kind kind = Kind::Other;
    bool view = false;
    QString name;
    // The normalised source of one made.
    QString source;
};

// Source text in a form that compares equal whatever its layout: runs of white space as one space, with neither white
// space nor a statement's terminator at its ends.
QString Normalised(const QString& source);

// What the statement does, judged from its start (after any comments).
Effect EffectOf(const QString& statement);

// What the schema script makes; empty when it cannot be read.
const Objects& OfSchemaScript();

// The procedures and views that the upgrade of a case of this version makes anew, alters or drops: a statement of one
// of its steps does so whatever the case holds of them, or fails and ends the upgrade.
struct Names {
    QSet<QString> procedures;
    QSet<QString> views;
};
Names ReplacedByUpgrade(const QString& caseVersion);

} // namespace Model::FormatCode
