/*
 * Ties the shared handler to this fixture's manager for one test and unties it before the base
 * teardown.
 */
#include "tests/acquisition/support/HandlerCaseFixture.h"

void HandlerCaseFixture::SetUp()
{
    LoaderCaseFixture::SetUp();
    handler_->SetManager(&manager_);
}

void HandlerCaseFixture::TearDown()
{
    handler_->SetManager(nullptr);
    handler_->SetModel(nullptr);
    LoaderCaseFixture::TearDown();
}
