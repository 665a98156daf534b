#include "mvc/start/ProgramStart.h"
#include "widgets/marble/MarbleMapBackend.h"

// One executable per edition: the build passes its edition code.
int main(int argc, char* argv[])
{
    InstallMarbleMapBackend();
    return VKRNamespace::StartProgram(argc, argv, VKRNamespace::EditionParametersOf(VKR_EDITION_CODE));
}
