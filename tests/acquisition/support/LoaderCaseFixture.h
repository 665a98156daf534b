#pragma once

#include "tests/model/CaseFixture.h"
#include "tests/oblin/LoaderLogName.h"

// A case test whose stored values go through the loader library beside the executable, as the program
// runs it, with the loader's log named for the test.
class LoaderCaseFixture : public CaseFixture {
protected:
    void SetUp() override;

    LoaderLogName loaderLog_;
};
