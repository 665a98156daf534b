#pragma once

#include <QMetaType>

namespace ModelViewController {

// The icon of a message that the view shows, numbered as the widget library numbers its message box's icons.
enum class MessageIcon { Information = 1, Warning = 2, Critical = 3 };

} // namespace ModelViewController

Q_DECLARE_METATYPE(ModelViewController::MessageIcon)
