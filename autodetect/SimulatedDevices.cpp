#include "autodetect/SimulatedDevices.h"

#include "platform/io/PathJoin.h"
#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/ModuleFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>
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

std::optional<DeviceInfo> ReadSimulatedDevice(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        LogUnusable(path, file.errorString().toUtf8().constData());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        LogUnusable(path, document.isNull() ? parseError.errorString().toUtf8().constData() : "not a JSON object");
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
        name = QFileInfo(file).completeBaseName();

    const std::u16string devicePath = Platform::Utf8ToUtf16(path);
    const std::u16string deviceName(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size()));
    const PluginManager::ConnectionInfo connection(PluginManager::ConnectionInfo::ByName, deviceName, devicePath);
    return DeviceInfo(devicePath, deviceName, *pluginId, connection);
}

SimulatedDeviceEnumerator::SimulatedDeviceEnumerator(ICollector* collector, std::string folder)
    : collector_(collector), folder_(std::move(folder))
{
}

void SimulatedDeviceEnumerator::Collect(const DeviceInfo&)
{
    TRACE_METHOD_SYNC("Autodetect::Connection::SimulatedDeviceEnumerator::Collect");
    std::vector<std::string> paths;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code kindError;
        // Named as the folder watch names a file, so that both give the same key.
        const std::string path = Platform::JoinPath(folder_, entry->path().filename().string());
        if (entry->is_regular_file(kindError) && IsScenarioFile(path))
            paths.push_back(path);
    }
    if (error && error != std::errc::no_such_file_or_directory)
        Tracer::PrintErrorSync("Cannot list the simulated devices in %s (%s)", folder_.c_str(), error.message().c_str());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths)
        Report(path);
}

void SimulatedDeviceEnumerator::OnScenarioArrival(const std::string& path)
{
    // A file written again replaces its device, which goes when the file no longer names one.
    collector_->Lost(Platform::Utf8ToUtf16(path));
    Report(path);
}

void SimulatedDeviceEnumerator::Report(const std::string& path)
{
    if (const auto device = ReadSimulatedDevice(path))
        collector_->Found(*device);
}

} // namespace Autodetect::Connection
