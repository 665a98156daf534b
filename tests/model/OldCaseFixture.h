#pragma once

#include "model/DatabaseModel.h"
#include "tests/model/CaseFixture.h"
#include "tests/model/FakeCellCipher.h"

#include <QString>
#include <QStringList>

#include <memory>

// Cases of older schema versions, made at build time from scripts. Opening one gives the test its own
// copy, whose values are then enciphered as their rows say and whose grids get the hash of their rows,
// as the program that wrote the case left them. Values go through the stand-in cipher.
class OldCaseFixture : public CaseFixture {
protected:
    // The copy of the named old case, open with the product it was made by.
    std::unique_ptr<Model::DatabaseModel> OpenOldCase(const QString& fileName, int product);
    // A copy of the named old case of the test's own, read-write as the engine's tool left it.
    QString CopyOldCase(const QString& fileName);

    ScopedFakeCipher cipher_;

private:
    int opened_ = 0;
    void StoreGridHashes(Model::DatabaseModel& database);
    void EncipherValues(Model::DatabaseModel& database);
};

// The schema as this system relies on it: the columns of every table in order with their types and null
// flags, the parameters of every procedure, the keys with their delete rules, the indexes and the views;
// one sorted line each.
QStringList SchemaOutline(Model::DatabaseModel& database);
