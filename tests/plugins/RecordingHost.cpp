/*
 * Turns the calls a scenario makes on its host into short text lines, so that a test can compare a
 * whole run with one expected list. The lines are built from the parameters, with Narrow, Joined
 * and TypeOf for the shared parts, and go into calls in the order of arrival. Questions log
 * themselves before they look at their answer queue. A binary is read to its end and kept as size
 * and hash, not as bytes.
 */
#include "tests/plugins/RecordingHost.h"

#include "pluginmanager/contract/Exception.h"
#include "plugins/scenario/IContentSource.h"

#include <QCryptographicHash>
#include <QString>

std::string Narrow(const std::u16string& text)
{
    return QString::fromStdU16String(text).toStdString();
}

// Reads until Read returns 0, so the source stands at its end afterwards. The last piece may be
// shorter than pieceSize, which is why count and not the buffer's size goes into the hash.
std::string Sha256Of(Scenario::IContentSource& content, size_t pieceSize)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<uint8_t> piece(pieceSize);
    while (size_t count = content.Read(piece.data(), piece.size()))
        hash.addData(reinterpret_cast<const char*>(piece.data()), static_cast<int>(count));
    return hash.result().toHex().toStdString();
}

namespace {

std::string Joined(const Scenario::Properties& properties)
{
    std::string text;
    // The space comes before each pair, so an empty list adds nothing to the line: "open Inner",
    // but "open Root k=v".
    for (const auto& row : properties)
        text += " " + Narrow(row.name) + "=" + Narrow(row.value);
    return text;
}

std::string TypeOf(const Scenario::NodeType& nodeType)
{
    return nodeType ? " type " + std::to_string(*nodeType) : std::string();
}

} // namespace

void RecordingHost::OpenFolder(
    const std::u16string& name, const Scenario::Properties& properties, const Scenario::NodeType& nodeType)
{
    calls.push_back("open " + Narrow(name) + Joined(properties) + TypeOf(nodeType));
}

void RecordingHost::CloseFolder() noexcept
{
    calls.push_back("close");
}

void RecordingHost::WriteGrid(const Scenario::GridStep& grid, const Scenario::NodeType& nodeType)
{
    // The row count is the written rows plus the generated ones, so one column with two written
    // rows and no generated ones gives "1x2".
    calls.push_back("grid " + Narrow(grid.name) + " " + std::to_string(grid.columns.size()) + "x"
        + std::to_string(grid.rows.size() + static_cast<size_t>(grid.generated.count)) + TypeOf(nodeType));
}

void RecordingHost::WriteBinary(const std::u16string& name, const Scenario::Properties& properties,
    const Scenario::NodeType& nodeType, Scenario::IContentSource& content)
{
    // The size is what the source claims and the hash comes from the bytes it yields, so the line
    // shows both independently.
    const uint64_t size = content.Size();
    calls.push_back("binary " + Narrow(name) + Joined(properties) + TypeOf(nodeType) + " " + std::to_string(size) + " "
        + Sha256Of(content, 4096));
}

void RecordingHost::WriteDeviceProperties(const std::u16string& deviceName, const Scenario::Properties& properties)
{
    calls.push_back("properties" + (deviceName.empty() ? std::string() : " of " + Narrow(deviceName)) + Joined(properties));
}

void RecordingHost::Progress(
    int32_t value, const std::u16string& text, const std::u16string& topic, const std::u16string& details)
{
    calls.push_back("progress " + std::to_string(value) + " " + Narrow(text) + "/" + Narrow(topic) + "/" + Narrow(details));
}

void RecordingHost::TotalProgress(int32_t value)
{
    calls.push_back("total " + std::to_string(value));
}

void RecordingHost::EnableCancel(bool enabled)
{
    calls.push_back(enabled ? "cancel on" : "cancel off");
}

bool RecordingHost::RequestPin(int32_t triesLeft, std::u16string& pin)
{
    // Logged before the queue is checked, so a cancelled question leaves its line too.
    calls.push_back("pin " + std::to_string(triesLeft));
    if (pins.empty())
        return false;
    pin = pins.front();
    pins.pop_front();
    return true;
}

bool RecordingHost::RequestPuk(int32_t triesLeft, std::u16string& pin, std::u16string& puk)
{
    calls.push_back("puk " + std::to_string(triesLeft));
    if (puks.empty())
        return false;
    pin = puks.front().pin;
    puk = puks.front().puk;
    puks.pop_front();
    return true;
}

bool RecordingHost::RequestPassword(const std::u16string& info, uint32_t length, std::u16string& password)
{
    calls.push_back("password " + Narrow(info) + " " + std::to_string(length));
    if (passwords.empty())
        return false;
    password = passwords.front();
    passwords.pop_front();
    return true;
}

void RecordingHost::ShowMessage(const std::u16string& caption, const std::u16string& text, bool wait)
{
    calls.push_back("message " + Narrow(caption) + "/" + Narrow(text) + (wait ? " wait" : ""));
}

void RecordingHost::CheckFreeSpace(int64_t bytes)
{
    // Logged before the throw, so a refused request still shows in calls.
    calls.push_back("space " + std::to_string(bytes));
    if (!enoughSpace)
        throw PluginManager::IOException("Plugin.Advice.CheckFreeSpace");
}

void RecordingHost::CheckAbort()
{
    // While abortAfterChecks is negative the checks are not even counted. With 2, the checks seen
    // as 0 and 1 pass and the third throws; a throwing check is counted as well.
    if (abortAfterChecks >= 0 && checks++ >= abortAfterChecks)
        throw PluginManager::AbortException();
}
