/*
 * Serves the edition's model while an edition exists, and destroys the edition before the base
 * teardown.
 */
#include "tests/mvc/support/EditionControllerFixture.h"

void EditionControllerFixture::TearDown()
{
    edition_.reset();
    editionModel_ = nullptr;
    ControllerCaseFixture::TearDown();
}

ModelViewController::MVC_Model& EditionControllerFixture::CaseModel()
{
    return edition_ ? *editionModel_ : ControllerCaseFixture::CaseModel();
}
