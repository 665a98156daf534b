#pragma once

namespace ModelViewController {

// One kind of content a case holds: its content bit, which is also the id of its evidence-tree item, and the icon
// of that item under ":/VelmoraKR/Resources/Images/".
struct ContentFeature {
    int bit;
    const char* icon;
};

// The kinds in the order the evidence tree lists them, which is not the order of their bits. Other bits name no kind.
constexpr ContentFeature ContentFeatures[] = {
    { 0x2, "SMS.png" },
    { 0x1, "users.png" },
    { 0x4, "Call-History-Icon.png" },
    { 0x10, "Graphics.png" },
    { 0x8, "calendar.png" },
    { 0x20, "Multimedia.png" },
    { 0x40, "InternetData.png" },
    { 0x80, "Delete.png" },
    { 0x100, "OtherData.png" },
    { 0x200, "earth_location.png" },
    { 0x800, "skype.png" },
};

} // namespace ModelViewController
