/*
 * Prepares old case databases for tests: a stored file is copied, opened, and rewritten in place,
 * first its grid hashes and then its enciphered values. The order matters because the hash pass
 * reads raw DATA bytes, which the second pass replaces. Both passes collect what they need before
 * they write. The separate schema function reads Firebird's system tables into sorted text, so two
 * databases can be compared line by line.
 */
#include "tests/model/OldCaseFixture.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>

#include <tuple>
#include <vector>

// The counter rises on each call whatever the name, so opening "a.fdb" twice gives "1-a.fdb" and
// "2-a.fdb". QFile::copy does not overwrite, so a repeated path would fail.
QString OldCaseFixture::CopyOldCase(const QString& fileName)
{
    // A test may open the same old case more than once.
    const QString path = CasePath(QStringLiteral("%1-%2").arg(++opened_).arg(fileName));
    // The folder macro must be a string literal, since it is joined to "/" at compile time. A
    // failed copy is recorded but the path is still returned.
    EXPECT_TRUE(QFile::copy(QStringLiteral(VKR_OLD_CASE_FOLDER "/") + fileName, path)) << fileName.toStdString();
    // QFile::copy carries the source's permissions over, so a read-only original would give a copy
    // that the later updates could not write.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

std::unique_ptr<Model::DatabaseModel> OldCaseFixture::OpenOldCase(const QString& fileName, int product)
{
    const QString path = CopyOldCase(fileName);
    auto database = std::make_unique<Model::DatabaseModel>(nullptr);
    EXPECT_TRUE(database->Open(path, product));
    // The grid hashes are taken over the plain bytes, before the values are enciphered.
    StoreGridHashes(*database);
    EncipherValues(*database);
    return database;
}

// The digest runs over cell bytes in row order, then column order, with nothing between them:
// cells "ab" and "c" feed it "abc". It is stored as lowercase hex.
void OldCaseFixture::StoreGridHashes(Model::DatabaseModel& database)
{
    // Gathered first, so GRIDS is not updated while the SELECT over it is still being read.
    std::vector<std::pair<int, QByteArray>> hashes;
    QSqlQuery grids = Execute(database, QStringLiteral("SELECT ID FROM GRIDS"));
    while (grids.next()) {
        const int grid = grids.value(0).toInt();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QSqlQuery cells = Execute(database,
            QStringLiteral("SELECT D.DATA FROM \"ROWS\" R JOIN CELLS C ON C.ID_ROW = R.ID JOIN COLUMNS K ON K.ID = C.ID_COLUMN "
                           "JOIN DATAS D ON D.ID = C.ID_DATA WHERE R.ID_GRID = ? ORDER BY R.SEQUENCE_NUMBER, K.SEQUENCE_NUMBER"),
            { grid });
        bool hasRows = false;
        while (cells.next()) {
            hash.addData(cells.value(0).toByteArray());
            hasRows = true;
        }
        // A grid that yields no cells keeps the hash it has, instead of getting the digest of
        // empty input.
        if (hasRows)
            hashes.emplace_back(grid, hash.result().toHex());
    }
    for (const auto& hash : hashes)
        Execute(database, QStringLiteral("UPDATE GRIDS SET \"HASH\" = ? WHERE ID = ?"),
            { QString::fromLatin1(hash.second), hash.first });
}

void OldCaseFixture::EncipherValues(Model::DatabaseModel& database)
{
    // Read out in full before DATAS is changed. Rows whose CRYPTED is 0 or null are not selected
    // and stay as they are.
    std::vector<std::tuple<int, int, QByteArray, int>> rows;
    QSqlQuery query = Execute(database, QStringLiteral("SELECT ID, \"TYPE\", DATA, CRYPTED FROM DATAS WHERE CRYPTED <> 0"));
    while (query.next())
        rows.emplace_back(query.value(0).toInt(), query.value(1).toInt(), query.value(2).toByteArray(), query.value(3).toInt());
    for (const auto& [id, type, plain, crypted] : rows)
        database.UpdateData(id, type, plain, crypted);
}

QStringList SchemaOutline(Model::DatabaseModel& database)
{
    // Joining text with a null gives null in SQL, hence the COALESCE calls. Column places are
    // counted, not copied: stored positions 0, 2 and 5 come out as 0, 1 and 2, so gaps make no
    // difference. An index over two columns gives two lines.
    const QString statements[] = {
        // Columns in order, each with its type, length, character set and whether it refuses nulls.
        QStringLiteral("SELECT 'column ' || TRIM(RF.RDB$RELATION_NAME) || ' ' || "
                       "(SELECT COUNT(*) FROM RDB$RELATION_FIELDS P WHERE P.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                       "AND P.RDB$FIELD_POSITION < RF.RDB$FIELD_POSITION) || ' ' || TRIM(RF.RDB$FIELD_NAME) || ' ' || "
                       "F.RDB$FIELD_TYPE || ' ' || F.RDB$FIELD_LENGTH || ' ' || COALESCE(F.RDB$CHARACTER_SET_ID, -1) || ' ' || "
                       "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$SYSTEM_FLAG = 0"),
        QStringLiteral("SELECT 'parameter ' || TRIM(P.RDB$PROCEDURE_NAME) || ' ' || P.RDB$PARAMETER_TYPE || ' ' || "
                       "P.RDB$PARAMETER_NUMBER || ' ' || TRIM(P.RDB$PARAMETER_NAME) || ' ' || F.RDB$FIELD_TYPE || ' ' || "
                       "F.RDB$FIELD_LENGTH || ' ' || COALESCE(P.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
                       "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                       "WHERE P.RDB$SYSTEM_FLAG = 0"),
        QStringLiteral("SELECT 'procedure ' || TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0"),
        QStringLiteral(
            "SELECT 'constraint ' || TRIM(C.RDB$RELATION_NAME) || ' ' || TRIM(C.RDB$CONSTRAINT_NAME) || ' ' || "
            "TRIM(C.RDB$CONSTRAINT_TYPE) || ' ' || COALESCE(TRIM(R.RDB$DELETE_RULE), '-') "
            "FROM RDB$RELATION_CONSTRAINTS C LEFT JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
            "WHERE C.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'FOREIGN KEY')"),
        QStringLiteral("SELECT 'index ' || TRIM(I.RDB$INDEX_NAME) || ' ' || TRIM(I.RDB$RELATION_NAME) || ' ' || "
                       "COALESCE(I.RDB$INDEX_TYPE, 0) || ' ' || TRIM(S.RDB$FIELD_NAME) || ' ' || S.RDB$FIELD_POSITION "
                       "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                       "WHERE I.RDB$SYSTEM_FLAG = 0"),
        QStringLiteral("SELECT 'view ' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT NULL "
                       "AND RDB$SYSTEM_FLAG = 0"),
    };
    QStringList lines;
    for (const QString& statement : statements) {
        QSqlQuery query = Execute(database, statement);
        while (query.next())
            lines.append(query.value(0).toString());
    }
    // The statements have no ORDER BY, so sorting makes the result independent of the order the
    // engine returns rows in.
    lines.sort();
    return lines;
}
