#include "tests/acquisition/support/LoaderCaseFixture.h"

#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/LoaderWrapper.h"

void LoaderCaseFixture::SetUp()
{
    CaseFixture::SetUp();
    // The case fixture chooses the stand-in loader; an earlier test of the process may have loaded it.
    Loader::Instance()->DeinitializeLoader();
    Loader::Instance()->SetLibraryFolder(QString::fromStdString(Utilities::Common::GetModuleFolder()));
}
