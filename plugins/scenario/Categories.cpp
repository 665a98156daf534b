#include "plugins/scenario/Categories.h"

namespace Scenario {

CategoryNodeTypes CategoryNodeTypesOf(int32_t contentType)
{
    // Pictures (16) and multimedia (32) are typed by the host's detection; a content type of several bits
    // names no one category.
    switch (contentType) {
    case 1: // contacts
        return { 1, {} };
    case 2: // messages
        return { 2, {} };
    case 4: // call history
        return { 3, {} };
    case 8: // organizer
        return { 4, {} };
    case 64: // internet data
        return { 23, {} };
    case 128: // recovered data
        return { 27, RecoveredFileNodeType };
    case 256: // other data
        return { 24, {} };
    case 512: // tracking history: map files only
        return { {}, 26 };
    case 2048: // Skype
        return { 36, {} };
    default:
        return {};
    }
}

} // namespace Scenario
