// What the update reads from outside: "update.ini" in the program's folder, the server's answer and the addresses
// in it. Pieces of the input, separated by 0 bytes: the file, the answer, a download address.
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/ScratchFolder.h"
#include "mvc/update/UpdateAddresses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    WriteScratchFile("update.ini", input.TakeUntil(0));
    const UpdateQuerySettings defaults { QStringLiteral("1.0.0.1"), QStringLiteral("https://update.example/check"), false };
    const auto settings = ReadUpdateOverrides(QString::fromStdString(ScratchFolder()), defaults);
    const QUrl server = ParseUpdateAddress(settings.url);
    MakeUpdateQuery(server, QStringLiteral("7"), settings.version, settings.getNotApproved);
    MakeUpdateAcknowledgement(server, QStringLiteral("7"), settings.version);

    const std::string answer = input.TakeUntil(0);
    if (const auto link = ParseUpdateLink(QString::fromUtf8(answer.data(), static_cast<int>(answer.size()))))
        IsOnUpdateServer(link->archive, server);
    const std::string address = input.TakeRest();
    IsHttps(ParseUpdateAddress(QString::fromUtf8(address.data(), static_cast<int>(address.size()))));
    return 0;
}
