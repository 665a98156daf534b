#pragma once

#include "mvc/MVC_Model.h"
#include "tests/acquisition/support/StandinCaseFixture.h"
#include "tests/mvc/support/FakeMainWindow.h"

#include <QString>

#include <functional>
#include <memory>

// The case model over fresh copies of a case that the stand-in plug-ins filled once per test process.
class CaseModelFixture : public StandinCaseFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a fresh copy of the case called name, changed first when asked. The first call of the process for
    // that name fills the fixture's case with acquire and keeps it.
    void OpenAcquiredCopy(
        const QString& name, const std::function<void()>& acquire, const std::function<void(Model::DatabaseModel&)>& change = {});

    std::unique_ptr<FakeMainWindow> window_;
    std::unique_ptr<ModelViewController::MVC_Model> model_;
    // The copy opened last.
    QString path_;

private:
    int copies_ = 0;
};
