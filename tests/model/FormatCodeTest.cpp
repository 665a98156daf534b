// The upgrade scripts never run a procedure, or read a view, of the case that they have not made themselves: the open
// compares with the format only the code that the upgrade keeps, so any other of the case's own must never run.

#include "model/FormatCode.h"
#include "model/CaseResources.h"
#include "model/DatabaseModel.h"
#include "model/update/DatabaseUpdater.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <map>
#include <string>

namespace {

using Model::FormatCode::Effect;

// The statement's text without its text literals (data, or the dynamic statements checked on their own), and the
// literals that EXECUTE STATEMENT runs.
struct SplitText {
    QString code;
    QStringList dynamic;
};

SplitText Split(const QString& text)
{
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    static const QRegularExpression executed(QStringLiteral(R"(EXECUTE\s+STATEMENT\s*$)"));
    SplitText split;
    int last = 0;
    for (auto match = literal.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        split.code += text.mid(last, found.capturedStart() - last) + QLatin1Char(' ');
        if (executed.match(text.left(found.capturedStart())).hasMatch())
            split.dynamic.append(
                found.captured().mid(1, found.capturedLength() - 2).replace(QLatin1String("''"), QLatin1String("'")));
        last = found.capturedEnd();
    }
    split.code += text.mid(last);
    return split;
}

class UpgradePath {
public:
    UpgradePath(const QString& from, const QSet<QString>& names)
        : from_(from)
        , names_(names)
    {
        const Model::FormatCode::Names replaced = Model::FormatCode::ReplacedByUpgrade(from);
        replaced_ = replaced.procedures + replaced.views;
        // What the upgrade keeps is the format's, as the open makes sure.
        const Model::FormatCode::Objects& format = Model::FormatCode::OfSchemaScript();
        for (const auto* objects : { &format.procedures, &format.views })
            for (const auto& [name, source] : *objects)
                if (!replaced_.contains(name))
                    sources_[name] = source;
    }

    void Run(const QString& statement, const std::string& where)
    {
        const Effect effect = Model::FormatCode::EffectOf(statement);
        if (effect.kind == Effect::Kind::Makes) {
            made_.insert(effect.name);
            sources_[effect.name] = effect.source;
        } else if (effect.kind == Effect::Kind::Drops) {
            sources_.erase(effect.name);
        } else {
            QSet<QString> reached;
            Reach(statement, reached);
            for (const QString& name : reached)
                EXPECT_TRUE(!replaced_.contains(name) || made_.contains(name))
                    << where << " runs the case's own " << name.toStdString() << " (a case of " << from_.toStdString() << ")";
        }
    }

private:
    // The procedures and views that the text runs or reads, and those that they run or read in turn.
    void Reach(const QString& text, QSet<QString>& reached) const
    {
        const SplitText split = Split(text);
        for (const QString& dynamic : split.dynamic)
            EXPECT_TRUE(dynamic.contains(QRegularExpression(QStringLiteral(R"(^\s*(CREATE|DROP|ALTER|SET\s+STATISTICS)\b)"))))
                << "a dynamic statement that may run code: " << dynamic.toStdString();
        for (const QString& name : names_) {
            if (reached.contains(name) || !split.code.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name))))
                continue;
            reached.insert(name);
            const auto source = sources_.find(name);
            if (source != sources_.end())
                Reach(source->second, reached);
        }
    }

    QString from_;
    QSet<QString> names_;
    QSet<QString> replaced_;
    QSet<QString> made_;
    std::map<QString, QString> sources_;
};

TEST(FormatCodeTest, NoUpgradeRunsCodeOfTheCaseThatItDidNotMake)
{
    const QString target = Model::DatabaseModel::GetScriptVersion();
    const auto steps
        = Model::DatabaseUpdater::StepsBetween(QLatin1String(Model::DatabaseUpdater::OldestUpgradableVersion), target);
    ASSERT_FALSE(steps.isEmpty());
    // Every name of a procedure or view that the format or a step knows.
    QSet<QString> names;
    for (const auto* objects : { &Model::FormatCode::OfSchemaScript().procedures, &Model::FormatCode::OfSchemaScript().views })
        for (const auto& entry : *objects)
            names.insert(entry.first);
    std::map<QString, QStringList> statements;
    for (const auto& step : steps) {
        QString text;
        ASSERT_TRUE(Model::CaseResources::ReadScript(step.resource, text));
        for (const QString& piece : Model::CaseResources::ScriptPieces(text)) {
            if (piece.trimmed().isEmpty())
                continue;
            statements[step.version].append(piece);
            const Effect effect = Model::FormatCode::EffectOf(piece);
            if (effect.kind != Effect::Kind::Other)
                names.insert(effect.name);
        }
    }
    ASSERT_TRUE(names.contains(QStringLiteral("GET_TREE_PATH")));
    // A case of each version that the program upgrades from, along its whole path.
    QStringList starts { QLatin1String(Model::DatabaseUpdater::OldestUpgradableVersion) };
    for (const auto& step : steps)
        if (step.version != target)
            starts.append(step.version);
    for (const QString& start : starts) {
        UpgradePath path(start, names);
        for (const auto& step : Model::DatabaseUpdater::StepsBetween(start, target)) {
            const QStringList& pieces = statements[step.version];
            for (int index = 0; index < pieces.size(); ++index)
                path.Run(pieces[index], "UpdateTo_" + step.version.toStdString() + " statement " + std::to_string(index));
        }
    }
}

} // namespace
