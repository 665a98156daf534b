#pragma once

#include "resources/EditionResources.h"

// Loads the edition's translation file from the resources and installs it in place of any installed before.
// The widget test main removes it after each test, so every test starts untranslated.
[[nodiscard]] bool InstallEditionTranslator(const Resources::Edition& edition);
void RemoveEditionTranslator();
