#include "widgets/CustomMessageBox.h"

#include "widgets/StyleSheetFile.h"

namespace {

// The same sheet in every edition; the editions' own folders hold one too, which the box does not read.
const char* const MessageBoxStyleSheet = ":/VelmoraKR/Resources/Stylesheets/Quenfel/CustomMessageBox.qss";

} // namespace

CustomMessageBox::CustomMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QWidget* parent, Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{
    // Every box is the same kind of window, a tool window; the hints the caller and QMessageBox gave it stay.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    if (const auto sheet = LoadStyleSheetFile(MessageBoxStyleSheet))
        setStyleSheet(*sheet);
}

CustomMessageBox::~CustomMessageBox() = default;
