#include "model/ContentFeatures.h"

namespace Model::ContentFeatures {

uint32_t FlagOfIcon(uint32_t icon)
{
    switch (icon) {
    case 1:
        return 1; // contacts
    case 2:
        return 2; // messages
    case 3:
        return 4; // call history
    case 4:
    case 11:
        return 8; // organizer
    case 6:
        return 16; // graphics
    case 7:
    case 25:
        return 32; // multimedia
    case 23:
        return 64; // internet data
    case 20:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
        return 128; // recovered data
    case 24:
        return 256; // other data
    case 26:
        return 512; // tracking history
    case 36:
    case 37:
    case 38:
    case 39:
        return 2048; // Skype
    default:
        return 0;
    }
}

} // namespace Model::ContentFeatures
