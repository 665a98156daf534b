#pragma once

#include "model/DatabaseModel.h"
#include "tests/model/CaseFixture.h"
#include "tests/model/FakeCellCipher.h"

#include <QByteArray>

#include <memory>

// An open case whose values go through the stand-in cipher.
class TreeFixture : public CaseFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The plain bytes of a DATAS row.
    QByteArray StoredPlainBytes(int dataId);

    ScopedFakeCipher cipher_;
    std::unique_ptr<Model::DatabaseModel> database_;
};
