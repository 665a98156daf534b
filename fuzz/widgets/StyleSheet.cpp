// A style-sheet file as a dialog loads and sets it.
#include "fuzz/support/GuiApplication.h"
#include "fuzz/support/ScratchFolder.h"
#include "widgets/StyleSheetFile.h"

#include <QPushButton>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureGuiApplication();
    const std::string path = WriteScratchFile("dialog.qss", std::string(reinterpret_cast<const char*>(data), size));
    const auto sheet = LoadStyleSheetFile(QString::fromStdString(path));
    // The file was written just above, so loading must succeed whatever bytes it holds.
    if (!sheet)
        __builtin_trap();
    // Declared before the button, so that the child is destroyed first and its parent does not
    // delete it again.
    QWidget dialog;
    QPushButton button(QStringLiteral("OK"), &dialog);
    dialog.setStyleSheet(*sheet);
    // The widgets are never shown, so the style is applied to them explicitly; the size hint then
    // makes it measure the button.
    dialog.ensurePolished();
    button.ensurePolished();
    button.sizeHint();
    return 0;
}
