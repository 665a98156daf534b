#include "mvc/SafeFileName.h"

#include "platform/text/WholeCharacters.h"

#include <QFileInfo>

namespace ModelViewController {

namespace {

    const char* const FixedName = "unnamed";

    bool IsUnsafeCharacter(QChar character)
    {
        const char16_t code = character.unicode();
        return code == u'/' || code == u'\\' || code < 0x20 || code == 0x7f;
    }

    bool ExistsOrIsLink(const QString& path)
    {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    }

} // namespace

QString SafeFileNameComponent(const QString& name, int room)
{
    QString safe = name;
    for (QChar& character : safe) {
        if (IsUnsafeCharacter(character))
            character = QLatin1Char('_');
    }
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe = QString::fromLatin1(FixedName);

    const int limit = MaxFileNameBytes - qMax(room, 0);
    if (safe.toUtf8().size() <= limit)
        return safe;
    const int dot = safe.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot > 0 ? safe.mid(dot) : QString();
    const int suffixBytes = suffix.toUtf8().size();
    // A suffix that leaves no room for a base name is cut like any other text.
    if (suffix.isEmpty() || suffixBytes >= limit)
        return Platform::LeftWholeCharactersInUtf8(safe, limit);
    return Platform::LeftWholeCharactersInUtf8(safe.left(dot), limit - suffixBytes) + suffix;
}

QString UniqueExportPath(const QString& folder, const QString& name)
{
    const QString first = folder + QLatin1Char('/') + SafeFileNameComponent(name);
    if (!ExistsOrIsLink(first))
        return first;
    const QFileInfo info(SafeFileNameComponent(name));
    const QString suffix = info.suffix();
    for (int number = 1;; ++number) {
        const QString mark = QStringLiteral("(%1).").arg(number);
        // The cut keeps what follows the last dot, so the name to cut is the base name with the suffix after it.
        const QString base = SafeFileNameComponent(info.completeBaseName(), mark.size() + suffix.toUtf8().size());
        const QString candidate = folder + QLatin1Char('/') + base + mark + suffix;
        if (!ExistsOrIsLink(candidate))
            return candidate;
    }
}

} // namespace ModelViewController
