#pragma once

#include <string>

namespace Oblin {

// The service that the program selected last, with its text. Services are only recorded: the block
// cipher uses the same key whatever is selected.
struct ServiceSelection {
    int code = 0;
    std::u16string text;
};

namespace Services {

    void Select(int code, const std::u16string& text);
    // Keeps the current selection; RestoreBackup brings the kept one back and answers whether there was one.
    void BackUp();
    bool RestoreBackup();

} // namespace Services
} // namespace Oblin
