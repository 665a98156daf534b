#include "platform/tracing/ScramblerKeySetting.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/Utf8Locale.h"

#include <QCoreApplication>
#include <QDateTime>

#include <string>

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
    // The application object took the locale from the environment; paths are UTF-8 whatever it says.
    const std::string environmentCodeset = Platform::LocaleCodeset();
    const bool utf8 = Platform::UseUtf8Codeset();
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
    if (!utf8)
        Tracer::PrintError("No UTF-8 character set could be set (the locale's is %s): case paths must be ASCII.",
            environmentCodeset.c_str());
    else if (environmentCodeset != Platform::LocaleCodeset())
        Tracer::PrintLevel5("The locale's character set %s is replaced with UTF-8.", environmentCodeset.c_str());
    return 0;
}
