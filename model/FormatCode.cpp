/*
 * Works out what the program's own SQL scripts do to procedures and views by matching the start of
 * each statement. Script text is cut into pieces, and EffectOf turns each piece into a kind, a
 * stored name and, for one that makes something, a normalised source. The schema script's result
 * is kept after the first call, while the upgrade steps are read anew on each call and give names
 * only.
 */
#include "model/FormatCode.h"

#include "model/CaseResources.h"
#include "model/DatabaseModel.h"
#include "model/update/DatabaseUpdater.h"

#include <QRegularExpression>

namespace Model::FormatCode {

namespace {

    // The statement's text after the comments and white space at its start.
    QString WithoutLeadingComments(const QString& statement)
    {
        int position = 0;
        for (;;) {
            while (position < statement.size() && statement.at(position).isSpace())
                ++position;
            if (statement.midRef(position, 2) == QLatin1String("/*")) {
                const int end = statement.indexOf(QLatin1String("*/"), position + 2);
                // A comment that never ends takes the rest of the text, so the next pass returns
                // an empty string.
                position = end < 0 ? statement.size() : end + 2;
            } else if (statement.midRef(position, 2) == QLatin1String("--")) {
                const int end = statement.indexOf(QLatin1Char('\n'), position);
                position = end < 0 ? statement.size() : end + 1;
            } else {
                return statement.mid(position);
            }
        }
    }

    // A name as the engine keeps it: an unquoted one in capitals.
    QString StoredName(const QString& written)
    {
        if (written.startsWith(QLatin1Char('"')))
            return written.mid(1, written.size() - 2);
        return written.toUpper();
    }

    Objects ReadSchemaScript()
    {
        Objects objects;
        QString text;
        if (!CaseResources::ReadScript(QString::fromLatin1(CaseResources::SchemaScript), text))
            return objects;
        for (const QString& piece : CaseResources::ScriptPieces(text)) {
            const Effect effect = EffectOf(piece);
            if (effect.kind == Effect::Kind::Makes)
                (effect.view ? objects.views : objects.procedures)[effect.name] = effect.source;
        }
        return objects;
    }

} // namespace

QString Normalised(const QString& source)
{
    QString text = source.simplified();
    while (text.endsWith(QLatin1Char(';'))) {
        text.chop(1);
        // Trimming again uncovers a terminator that stood behind a space: "END ; ;" becomes "END".
        text = text.trimmed();
    }
    return text;
}

Effect EffectOf(const QString& statement)
{
    // Anchored at the start, so a CREATE or DROP deeper in a statement is not taken for its
    // header; only DROP fills group 1.
    static const QRegularExpression header(
        QStringLiteral(R"(^(?:(DROP)|CREATE(?:\s+OR\s+ALTER)?|RECREATE|ALTER)\s+(PROCEDURE|VIEW)\s+("[^"]+"|[A-Z][A-Z0-9_$]*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression as(QStringLiteral(R"(\bAS\b)"), QRegularExpression::CaseInsensitiveOption);
    Effect effect;
    const QString text = WithoutLeadingComments(statement);
    const QRegularExpressionMatch match = header.match(text);
    if (!match.hasMatch())
        return effect;
    effect.view = match.captured(2).compare(QLatin1String("VIEW"), Qt::CaseInsensitive) == 0;
    effect.name = StoredName(match.captured(3));
    if (match.capturedLength(1) > 0) {
        effect.kind = Effect::Kind::Drops;
        return effect;
    }
    // The search starts after the name and takes the first whole word AS: "create view v (a) as
    // select 1 from t;" gives the name V and the source "select 1 from t".
    const QRegularExpressionMatch body = as.match(text, match.capturedEnd());
    // A fresh Effect, because the name and view flag are already set in this one.
    if (!body.hasMatch())
        return Effect {};
    effect.kind = Effect::Kind::Makes;
    effect.source = Normalised(text.mid(body.capturedEnd()));
    return effect;
}

const Objects& OfSchemaScript()
{
    static const Objects objects = ReadSchemaScript();
    return objects;
}

Names ReplacedByUpgrade(const QString& caseVersion)
{
    Names names;
    for (const DatabaseUpdater::Step& step : DatabaseUpdater::StepsBetween(caseVersion, DatabaseModel::GetScriptVersion())) {
        QString text;
        if (!CaseResources::ReadScript(step.resource, text))
            continue;
        for (const QString& piece : CaseResources::ScriptPieces(text)) {
            const Effect effect = EffectOf(piece);
            // Drops count as well as makes, and a name that several steps touch is held once.
            if (effect.kind != Effect::Kind::Other)
                (effect.view ? names.views : names.procedures).insert(effect.name);
        }
    }
    return names;
}

} // namespace Model::FormatCode
