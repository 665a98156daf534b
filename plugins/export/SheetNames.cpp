/*
 * Take cleans the wanted name with MakeValid, tries numbered variants until one is free, and
 * records the result in taken_. Lookups and entries both use the case-folded key, so "Data" and
 * "DATA" collide.
 */
#include "plugins/export/SheetNames.h"

#include "platform/text/WholeCharacters.h"

namespace WorkbookExport {

namespace {

    const QString ForbiddenCharacters = QStringLiteral("[]:*?/\\");
    const QString FallbackName = QStringLiteral("Sheet");
    const QString ReservedName = QStringLiteral("History");

    QString CaseKey(const QString& name)
    {
        return name.toCaseFolded();
    }

} // namespace

QString SheetNames::MakeValid(const QString& wanted)
{
    QString name;
    name.reserve(wanted.size());
    for (QChar c : wanted)
        name.append(ForbiddenCharacters.contains(c) || c.category() == QChar::Other_Control ? QChar('_') : c);
    while (name.startsWith('\''))
        name.remove(0, 1);
    // The cut comes before trailing apostrophes are removed, since it can leave one as the new
    // last character.
    name = Platform::LeftWholeCharacters(name, MaxLength);
    while (name.endsWith('\''))
        name.chop(1);
    if (name.trimmed().isEmpty())
        return FallbackName;
    if (CaseKey(name) == CaseKey(ReservedName))
        name += '_';
    return name;
}

bool SheetNames::IsTaken(const QString& name) const
{
    return taken_.contains(CaseKey(name));
}

QString SheetNames::Take(const QString& wanted)
{
    const QString base = MakeValid(wanted);
    QString name = base;
    for (int number = 2; IsTaken(name); ++number) {
        const QString suffix = QStringLiteral(" (%1)").arg(number);
        // Shortening starts from base each time, so suffixes do not pile up: " (2)" takes 4 units
        // and leaves at most 27 of the 31.
        name = Platform::LeftWholeCharacters(base, MaxLength - suffix.size()) + suffix;
    }
    taken_.insert(CaseKey(name));
    return name;
}

} // namespace WorkbookExport
