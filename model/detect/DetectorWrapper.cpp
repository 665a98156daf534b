/*
 * Classifies a stream as picture, multimedia or video by calling functions resolved by name from a
 * library loaded at run time. One shared instance is made on demand under a mutex and handed out
 * as a shared pointer, so a detection under way keeps it alive after it has been released. The
 * load result decides the rest: without the library, detection answers false and the destructor
 * has nothing to shut down.
 */
#include "model/detect/DetectorWrapper.h"

#include "fentrix/FentrixExports.h"
#include "platform/io/PathJoin.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/contract/INStream.h"

#include <array>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Model {

namespace {

    // Guards the instance and its folder.
    std::mutex instanceMutex;
    std::shared_ptr<DetectorWrapper> instance;
    QString instanceFolder;

    // Whether the library names the file's kind "video".
    bool IsVideoIcon(Fentrix::GetIconNameFunction getIconName, int32_t fileInfo)
    {
        // Starts zeroed, so a call that writes nothing leaves an empty name, which is not a video.
        std::array<char16_t, Fentrix::IconNameUnits> name {};
        getIconName(fileInfo, name.data());
        // The library promises a terminated name; the last unit stays 0 whatever it wrote.
        name.back() = u'\0';
        return std::u16string(name.data()) == u"video";
    }

} // namespace

std::shared_ptr<DetectorWrapper> DetectorWrapper::Instance()
{
    TRACE_METHOD("Model::DetectorWrapper::Instance");
    // Loading runs under the lock: a second first user waits for it instead of loading again.
    std::lock_guard<std::mutex> lock(instanceMutex);
    // An instance whose library failed to load is kept too, so loading is not retried until
    // FreeInstance has dropped it.
    if (!instance)
        instance
            = instanceFolder.isEmpty() ? std::make_shared<DetectorWrapper>() : std::make_shared<DetectorWrapper>(instanceFolder);
    return instance;
}

void DetectorWrapper::FreeInstance()
{
    TRACE_METHOD("Model::DetectorWrapper::FreeInstance");
    // Declared outside the inner block so that it outlives the lock: the destructor calls into the
    // library, and callers of Instance need not wait for that.
    std::shared_ptr<DetectorWrapper> released;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        released.swap(instance);
    }
    // Ends here unless a detection still holds it, outside the lock.
}

void DetectorWrapper::SetLibraryFolder(const QString& folder)
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    // An instance already made keeps its folder; a new one applies only after FreeInstance and the
    // next Instance.
    instanceFolder = folder;
}

DetectorWrapper::DetectorWrapper()
    : DetectorWrapper(QString::fromStdString(Utilities::Common::GetModuleFolder()))
{
}

DetectorWrapper::DetectorWrapper(const QString& folder)
{
    TRACE_METHOD("Model::DetectorWrapper::DetectorWrapper");
    // QLibrary adds the "lib" prefix and the suffix of the platform.
    library_.setFileName(QString::fromStdString(Platform::JoinPath(folder.toStdString(), "Fentrix")));
    loaded_ = library_.load();
    if (!loaded_) {
        Tracer::PrintError("Fentrix was not loaded.");
        return;
    }
    // A library without this export still counts as loaded.
    if (const auto initialize = reinterpret_cast<Fentrix::InitializeFunction>(library_.resolve("Initialize")))
        initialize();
}

DetectorWrapper::~DetectorWrapper()
{
    TRACE_METHOD("Model::DetectorWrapper::~DetectorWrapper");
    if (!loaded_)
        return;
    if (const auto deinitialize = reinterpret_cast<Fentrix::DeinitializeFunction>(library_.resolve("Deinitialize")))
        deinitialize();
}

bool DetectorWrapper::Detect(PluginManager::INStream& stream, int* type)
{
    TRACE_METHOD("Model::DetectorWrapper::Detect");
    bool found = false;
    try {
        if (!loaded_)
            return false;
        const auto getFileInfo = reinterpret_cast<Fentrix::GetFileInfoFunction>(library_.resolve("GetFileInfo"));
        // A missing export or an empty stream ends here, before the library sees the stream.
        if (!getFileInfo || stream.GetSize() == 0)
            return false;
        // Zeroed, so that slots the library leaves unwritten hold no stray codes.
        std::array<int32_t, Fentrix::TypeSlots> codes {};
        const int32_t fileInfo = getFileInfo(&stream, codes.data());
        // The first picture or multimedia code decides.
        for (const int32_t code : codes) {
            if (code == Fentrix::PictureType) {
                *type = PictureNodeType;
                found = true;
                break;
            }
            // Order matters: if a multimedia code comes before a picture code, the result is 7 or
            // 25, not 6.
            if (code == Fentrix::MultimediaType) {
                *type = MultimediaNodeType;
                found = true;
                const auto getIconName = reinterpret_cast<Fentrix::GetIconNameFunction>(library_.resolve("GetIconName"));
                // Type and found are already set, so a missing export, another name or an
                // exception here leaves the answer at multimedia.
                if (getIconName && IsVideoIcon(getIconName, fileInfo))
                    *type = VideoNodeType;
                break;
            }
        }
    } catch (const std::runtime_error&) {
        Tracer::PrintError("Runtime error in DetectorWrapper::Detect.");
    } catch (...) {
        // Nothing thrown in the block reaches the caller; the result is whatever had been found by
        // then.
        Tracer::PrintError("Unhandled error in DetectorWrapper::Detect.");
    }
    return found;
}

} // namespace Model
