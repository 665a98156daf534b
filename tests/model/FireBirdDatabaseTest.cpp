#include "model/FireBirdDatabase.h"
#include "model/DatabaseModel.h"
#include "tests/model/CaseFixture.h"
#include "tests/support/EmptyCase.h"

#include <QFile>

namespace {

using FireBirdDatabaseTest = CaseFixture;

} // namespace

TEST_F(FireBirdDatabaseTest, FileThatIsNoDatabaseLeavesTheNotValidCode)
{
    QFile file(CasePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3 * 1024, 'x'));
    file.close();

    Model::FireBirdDatabase connection;
    EXPECT_FALSE(connection.Open(CasePath(), QStringLiteral("SYSDBA"), QString()));
    EXPECT_EQ(connection.GetLastErrorCode(), -922);
    EXPECT_FALSE(connection.IsOpen());
}

TEST_F(FireBirdDatabaseTest, MissingDriverPluginFailsWithoutErrorCode)
{
    Model::FireBirdDatabase connection;
    connection.SetDriverFolder(folder_.Path());
    EXPECT_FALSE(connection.Open(CasePath(), QStringLiteral("SYSDBA"), QString()));
    EXPECT_EQ(connection.GetLastErrorCode(), 0);
    EXPECT_TRUE(LogHas("Loading SQL Driver failed."));
    EXPECT_TRUE(LogHas("Firebird database is not initialized."));
}

TEST_F(FireBirdDatabaseTest, ReopeningMakesAFreshDriver)
{
    ASSERT_TRUE(CopyEmptyCase(CasePath()));
    Model::FireBirdDatabase connection;
    EXPECT_TRUE(connection.Close());
    ASSERT_TRUE(connection.Open(CasePath(), QStringLiteral("SYSDBA"), QString()));
    EXPECT_TRUE(connection.Close());
    EXPECT_FALSE(connection.IsOpen());
    ASSERT_TRUE(connection.Open(CasePath(), QStringLiteral("SYSDBA"), QString()));
    QSqlQuery query = connection.GetQuery();
    EXPECT_NE(query.driver(), nullptr);
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM KRITEMS")));
}
