/*
 * Catches exceptions at the point where Qt delivers events, logs their text and ends the process.
 */
#include "mvc/Application.h"

#include "mvc/crash/ExceptionFilter.h"
#include "platform/tracing/Tracer.h"

#include <exception>

namespace VKRNamespace {
namespace {

    void LogEscapedException(const char* text)
    {
        Tracer::PrintError("%s", text && *text ? text : "Unknown error");
    }

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        LogEscapedException(error.what());
    } catch (...) {
        LogEscapedException(nullptr);
    }
    // Reached only after a catch, since a normal delivery has returned above; the event is not
    // retried.
    EndWithUnhandledException();
}

} // namespace VKRNamespace
