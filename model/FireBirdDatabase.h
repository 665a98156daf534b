#pragma once

#include <QObject>
#include <QPluginLoader>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

class QSqlDriver;

namespace Model {

// One QtSql connection to a case file through Qt's Firebird driver plug-in. A connection belongs to
// the thread that opened it; the case database object keeps one of these per thread.
class FireBirdDatabase : public QObject {
    Q_OBJECT

public:
    FireBirdDatabase();
    ~FireBirdDatabase() override;
    FireBirdDatabase(const FireBirdDatabase&) = delete;
    FireBirdDatabase& operator=(const FireBirdDatabase&) = delete;

    // Loads the driver plug-in from the folder (once) and creates a fresh driver.
    bool Initialize(const QString& folder);
    bool InitializeDefault();
    bool Open(const QString& databasePath, const QString& userName, const QString& password);
    bool Close();
    bool IsOpen() const;
    QSqlQuery GetQuery() const;
    int GetLastErrorCode() const;
    void SetDriverFolder(const QString& folder);

    // Explicit transactions on this connection; false when the driver refuses.
    bool BeginTransaction();
    bool Commit();
    bool Rollback();
    QSqlError GetLastError() const;

private:
    QPluginLoader driverLoader_;
    QString driverFolder_;
    QString connectionName_;
    QSqlDriver* driver_ = nullptr;
    bool initialized_ = false;
    int lastErrorCode_ = 0;
    QSqlDatabase database_;
};

} // namespace Model
