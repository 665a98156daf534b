// Compiles the layout checks of the contract's records into every build; this library sees all of them.
#include "pluginmanager/contract/ContractLayout.h"
