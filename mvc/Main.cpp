#include "platform/tracing/ScramblerKeySetting.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

void WriteStartLines()
{
    TRACE_METHOD("ModelViewController::WriteStartLines");
    const QByteArray version = QCoreApplication::applicationVersion().toUtf8();
    const QDateTime now = QDateTime::currentDateTime();
    Tracer::PrintLevel5("GUI Version: %s", version.constData());
    Tracer::PrintLevel5("Date: %s", now.toString("dd.MM.yyyy").toUtf8().constData());
    Tracer::PrintLevel5("Time: %s", now.toString("hh:mm:ss").toUtf8().constData());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName("Halvorn Corporation");
    QCoreApplication::setApplicationName("VelmoraKR");
    QCoreApplication::setApplicationVersion(QString("%1.%2.%3.%4")
                                                .arg(VKR_VERSION_MAJOR)
                                                .arg(VKR_VERSION_MINOR)
                                                .arg(VKR_VERSION_PATCH)
                                                .arg(VKR_VERSION_TWEAK));

    Tracer::SetScramblerKeyProvider(&Tracer::ScramblerKeyFromSettings);
    Tracer::Initialize("GUI", 5, Tracer::TextLog);
    TRACE_METHOD("main");
    WriteStartLines();
    return 0;
}
