#pragma once

#include "acquisition/AcquisitionHandler.h"
#include "tests/acquisition/support/LoaderCaseFixture.h"
#include "tests/acquisition/support/RelayManager.h"
#include "tests/mvc/support/ScriptedView.h"

#include <memory>

// A case test of the acquisition table: the handler relays to a scripted view while the test runs and
// holds neither the manager nor a case afterwards.
class HandlerCaseFixture : public LoaderCaseFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<Acquisition::AcquisitionHandler> handler_ = Acquisition::AcquisitionHandler::Instance();
    ScriptedView view_;
    RelayManager manager_ { &view_ };
};
