#include "autodetect/SimulatedDevices.h"

#include "platform/io/FileIdentity.h"
#include "platform/io/PathJoin.h"
#include "platform/sync/AutoHandle.h"
#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/JsonDocument.h"
#include "platform/utils/ModuleFolder.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Autodetect::Connection {

namespace {

    // The keys of a scenario file that make it a device.
    const QString PluginIdKey = QStringLiteral("pluginId");
    const QString DeviceNameKey = QStringLiteral("deviceName");

    std::optional<int32_t> ReadPluginId(const QJsonObject& scenario)
    {
        const double value = scenario.value(PluginIdKey).toDouble(std::nan(""));
        if (!std::isfinite(value) || value != std::trunc(value) || value < std::numeric_limits<int32_t>::min()
            || value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(value);
    }

    void LogUnusable(const std::string& path, const char* reason)
    {
        Tracer::PrintErrorSync("Simulated device %s: %s", path.c_str(), reason);
    }

    using PluginManager::MaxScenarioFileBytes;

    // Whether the file its status describes may be read: a regular file within the limit. Logs why not.
    bool IsReadableScenario(const std::string& path, const struct stat& status)
    {
        if (!S_ISREG(status.st_mode)) {
            LogUnusable(path, "not a regular file");
            return false;
        }
        if (status.st_size > MaxScenarioFileBytes) {
            LogUnusable(path, PluginManager::ScenarioFileTooLarge);
            return false;
        }
        return true;
    }

    // The whole content of a regular file of at most the limit; none, logged, for anything else. A link counts
    // as its target. The file is looked at before it is opened, and opened without waiting, so that a FIFO
    // (which would block an open until a writer comes) or a device is never read.
    std::optional<QByteArray> ReadScenarioBytes(const std::string& path)
    {
        struct stat status { };
        if (::stat(path.c_str(), &status) != 0) {
            LogUnusable(path, std::strerror(errno));
            return std::nullopt;
        }
        if (!IsReadableScenario(path, status))
            return std::nullopt;
        const AutoHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC), AutoHandle::Unchecked {});
        if (file.Get() == AutoHandle::InvalidHandle || ::fstat(file.Get(), &status) != 0) {
            LogUnusable(path, std::strerror(errno));
            return std::nullopt;
        }
        // Checked again on what was opened: the name may have been replaced meanwhile.
        if (!IsReadableScenario(path, status))
            return std::nullopt;
        // Sized for what the file holds now, plus one byte that shows it grew; a file that grew meanwhile gets room
        // up to one byte more than the limit, which shows a file grown past it.
        QByteArray content(static_cast<int>(status.st_size + 1), Qt::Uninitialized);
        int64_t length = 0;
        while (length < content.size()) {
            const ssize_t count = ::read(file.Get(), content.data() + length, static_cast<size_t>(content.size() - length));
            if (count == 0)
                break;
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                LogUnusable(path, std::strerror(errno));
                return std::nullopt;
            }
            length += count;
            if (length == content.size() && length <= MaxScenarioFileBytes)
                content.resize(static_cast<int>(MaxScenarioFileBytes + 1));
        }
        if (length > MaxScenarioFileBytes) {
            LogUnusable(path, PluginManager::ScenarioFileTooLarge);
            return std::nullopt;
        }
        content.truncate(static_cast<int>(length));
        return content;
    }

} // namespace

std::string SimulatedDevicesFolder()
{
    return Platform::JoinPath(Utilities::Common::GetModuleFolder(), "devices");
}

bool IsScenarioFile(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string name = file.filename().string();
    return !name.empty() && name.front() != '.' && file.extension() == ".json";
}

bool HasDecodableName(const std::string& path, bool logRefusal)
{
    const std::string decoded = Platform::Utf16ToUtf8(Platform::Utf8ToUtf16(path));
    if (decoded == path)
        return true;
    // Written as decoded, with U+FFFD for what cannot be, so that the log stays text.
    if (logRefusal)
        LogUnusable(decoded, "refused, its name is not UTF-8");
    return false;
}

bool IsSimulatedDevice(const DeviceInfo& device)
{
    // The device's key is folded in case; the connection record keeps the file's own path.
    const std::string path = Platform::Utf16ToUtf8(device.GetConnectionInfo().devicePath);
    if (path.empty() || !IsScenarioFile(path))
        return false;
    const std::optional<Platform::FileIdentity> folder
        = Platform::IdentityOfPath(std::filesystem::path(path).parent_path().string());
    return folder && folder == Platform::IdentityOfPath(SimulatedDevicesFolder());
}

std::optional<DeviceInfo> ReadSimulatedDevice(const std::string& path)
{
    const std::optional<QByteArray> content = ReadScenarioBytes(path);
    if (!content)
        return std::nullopt;
    QString problem;
    const QJsonDocument document = Utils::ParseOutsideJson(*content, problem);
    if (!document.isObject()) {
        LogUnusable(path, problem.isEmpty() ? "not a JSON object" : problem.toUtf8().constData());
        return std::nullopt;
    }
    const QJsonObject scenario = document.object();
    const auto pluginId = ReadPluginId(scenario);
    if (!pluginId) {
        LogUnusable(path, "\"pluginId\" is not a whole number");
        return std::nullopt;
    }
    QString name = scenario.value(DeviceNameKey).toString();
    if (name.isEmpty())
        name = QFileInfo(QString::fromStdString(path)).completeBaseName();

    const std::u16string devicePath = Platform::Utf8ToUtf16(path);
    const std::u16string deviceName(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size()));
    const PluginManager::ConnectionInfo connection(PluginManager::ConnectionInfo::ByName, deviceName, devicePath);
    return DeviceInfo(devicePath, deviceName, *pluginId, connection);
}

SimulatedDeviceEnumerator::SimulatedDeviceEnumerator(ICollector* collector, std::string folder)
    : collector_(collector)
    , folder_(std::move(folder))
{
}

void SimulatedDeviceEnumerator::Collect(const DeviceInfo&)
{
    TRACE_METHOD_SYNC("Autodetect::Connection::SimulatedDeviceEnumerator::Collect");
    std::vector<std::string> paths;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error)) {
        // Named as the folder watch names a file, so that both give the same key. Whether it may be read
        // is decided as for a file that comes later.
        const std::string path = Platform::JoinPath(folder_, entry->path().filename().string());
        if (IsScenarioFile(path) && HasDecodableName(path, true))
            paths.push_back(path);
    }
    if (error && error != std::errc::no_such_file_or_directory)
        Tracer::PrintErrorSync("Cannot list the simulated devices in %s (%s)", folder_.c_str(), error.message().c_str());
    // In name order, so that of two case twins the same one wins at every start.
    std::sort(paths.begin(), paths.end());
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& path : paths)
        if (!IsCaseTwin(DeviceKey(Platform::Utf8ToUtf16(path)), path))
            Report(path);
}

void SimulatedDeviceEnumerator::OnScenarioArrival(const std::string& path)
{
    const std::u16string devicePath = Platform::Utf8ToUtf16(path);
    std::lock_guard<std::mutex> lock(mutex_);
    const std::u16string key = DeviceKey(devicePath);
    if (IsCaseTwin(key, path))
        return;
    // A file written again replaces its device, which goes when the file no longer names one.
    reportedFiles_.erase(key);
    collector_->Lost(devicePath);
    Report(path);
}

void SimulatedDeviceEnumerator::OnScenarioRemoval(const std::string& path)
{
    const std::u16string devicePath = Platform::Utf8ToUtf16(path);
    std::lock_guard<std::mutex> lock(mutex_);
    const std::u16string key = DeviceKey(devicePath);
    const auto reported = reportedFiles_.find(key);
    if (reported != reportedFiles_.end()) {
        if (reported->second != path)
            return;
        reportedFiles_.erase(reported);
    }
    collector_->Lost(devicePath);
}

bool SimulatedDeviceEnumerator::IsCaseTwin(const std::u16string& key, const std::string& path) const
{
    const auto reported = reportedFiles_.find(key);
    if (reported == reportedFiles_.end() || reported->second == path)
        return false;
    Tracer::PrintErrorSync(
        "Simulated device %s: refused, its name differs from %s only in case", path.c_str(), reported->second.c_str());
    return true;
}

void SimulatedDeviceEnumerator::Report(const std::string& path)
{
    if (const auto device = ReadSimulatedDevice(path)) {
        reportedFiles_.insert_or_assign(device->GetPath(), path);
        collector_->Found(*device);
    }
}

} // namespace Autodetect::Connection
