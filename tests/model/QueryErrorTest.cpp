/*
 * Reads KRITEMS through Model::NextRecord in copies of one prepared case and checks which
 * exception ends the read. The case is filled and closed once, and each failure then works on its
 * own copy, spoiled before it is opened or cut off in the middle of the read. Whatever the kind of
 * failure, the log must hold the context name passed to NextRecord.
 */
#include "model/QueryError.h"
#include "model/CaseCorruptedException.h"
#include "model/FireBirdDatabase.h"
#include "tests/model/CaseFixture.h"
#include "tests/support/RecordDamage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

#include <functional>
#include <memory>

namespace {

using QueryErrorTest = CaseFixture;

// A read that ends with the engine's error: damage it found in the file makes the case corrupted; any other failure
// (here the reading connection's attachment ended by another, as a close or an administrator ends it) is no damage,
// and its error carries the engine's text.
TEST_F(QueryErrorTest, FetchErrorIsDamageOnlyWhenTheEngineFoundDamage)
{
    const char* const context = "QueryErrorTest";
    const char* const statement = "SELECT * FROM KRITEMS";
    const QString sealedRows = CasePath(QStringLiteral("rows.kr"));
    int relation = 0;
    {
        // The inner scope closes the case before its file is copied. The relation number is read
        // while the case is still open, because DamageRecords later gets only a path and that
        // number.
        auto database = OpenEmptyCase(sealedRows);
        for (int index = 0; index < 40; ++index)
            NewId(*database, QStringLiteral("EXECUTE PROCEDURE INSERT_KRITEM (?, ?, ?, ?, ?, ?)"),
                { QVariant(), QStringLiteral("item %1").arg(index), 0, 3, 0, 0 });
        relation
            = Scalar(*database, QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KRITEMS'"))
                  .toInt();
    }
    // Each entry fills in one of the two hooks; the empty std::function tests as false and is
    // skipped.
    struct Failure {
        const char* name;
        // Prepares the case file, or the open case once its read has begun.
        std::function<void(const QString& path)> beforeOpen;
        std::function<void(Model::DatabaseModel& database, const QString& path)> whileReading;
        bool damaged;
    };
    const Failure failures[] = {
        { "a record the engine cannot read", [relation](const QString& path) { EXPECT_GT(DamageRecords(path, relation), 0); }, {},
            true },
        { "the attachment ended by another connection", {},
            [](Model::DatabaseModel& database, const QString& path) {
                // CURRENT_CONNECTION names the connection that asks, so it has to be asked through
                // the reading database and not through the other one.
                const qlonglong attachment
                    = Scalar(database, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
                Model::FireBirdDatabase other;
                ASSERT_TRUE(other.Open(path, QStringLiteral("SYSDBA"), QString()));
                QSqlQuery end = other.GetQuery();
                // In Firebird, deleting a row of MON$ATTACHMENTS ends that attachment.
                ASSERT_TRUE(end.exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(attachment)));
                end.finish();
                other.Close();
            },
            false },
    };
    int copy = 0;
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        const QString path = CasePath(QStringLiteral("failure-%1.kr").arg(++copy));
        ASSERT_TRUE(QFile::copy(sealedRows, path));
        if (failure.beforeOpen)
            failure.beforeOpen(path);
        auto database = std::make_unique<Model::DatabaseModel>(nullptr);
        ASSERT_TRUE(database->Open(path, 9));
        QSqlQuery query = database->GetQuery();
        query.setForwardOnly(true);
        ASSERT_TRUE(query.exec(QString::fromLatin1(statement)));
        if (failure.whileReading) {
            // One record is fetched first, so the connection is lost during a read that has
            // already worked.
            ASSERT_TRUE(Model::NextRecord(query, context));
            failure.whileReading(*database, path);
        }
        bool corrupted = false;
        QString engineText;
        try {
            // A read that reaches its end without an exception leaves corrupted false and
            // engineText empty, which fails one of the two checks below for either kind of
            // failure.
            while (Model::NextRecord(query, context)) { }
        } catch (const Model::Utils::CaseCorruptedException&) {
            corrupted = true;
        } catch (const Model::QueryFailure& error) {
            engineText = error.EngineText();
        }
        EXPECT_EQ(corrupted, failure.damaged);
        EXPECT_EQ(engineText.isEmpty(), failure.damaged) << engineText.toStdString();
        EXPECT_TRUE(LogHas(std::string(context) + " ERROR = "));
        // The query lets go of its connection before the database that owns the connection is
        // destroyed.
        query = QSqlQuery();
        database.reset();
    }
}

} // namespace
