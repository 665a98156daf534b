#pragma once

#include "tests/model/CaseFixture.h"

// A case test whose stored values go through the loader library beside the executable, as the program
// runs it.
class LoaderCaseFixture : public CaseFixture {
protected:
    void SetUp() override;
};
