#pragma once

#include "tests/mvc/support/ControllerCaseFixture.h"

#include <memory>

// An edition's controller with what the tests read of it open to them.
template <typename Controller> class EditionProbe : public Controller {
public:
    using Controller::caseValidator_;
    using Controller::closeAgain_;
    using Controller::Controller;
    using Controller::exportManager_;
    using Controller::model_;
};

// The case fixture with an edition's controller in place of the base one, over the same scripted view, fake main
// window and cases.
class EditionControllerFixture : public ControllerCaseFixture {
protected:
    void TearDown() override;
    ModelViewController::MVC_Model& CaseModel() override;

    // Replaces the controller under test by a new one of the class; the one before goes first.
    template <typename Controller> EditionProbe<Controller>& MakeEdition()
    {
        controller_.reset();
        edition_.reset();
        auto probe = std::make_unique<EditionProbe<Controller>>(nullptr, window_.get(), &view_);
        EditionProbe<Controller>& made = *probe;
        editionModel_ = made.model_.get();
        edition_ = std::move(probe);
        return made;
    }

    std::unique_ptr<ModelViewController::MVC_Controller> edition_;

private:
    ModelViewController::MVC_Model* editionModel_ = nullptr;
};
