#pragma once

#include <QApplication>

namespace VKRNamespace {

// The program's application object. Its notify is the safety net for an exception that escapes a slot or an
// event handler: the exception is logged as an error and handed to the crash question, and the process ends.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace VKRNamespace
