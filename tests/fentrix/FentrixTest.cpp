/*
 * Loads the detection library at run time and checks how it sorts files held in memory. Sample
 * bytes go into a MemoryStream, GetFileInfo() reads it and fills an array of type codes, and the
 * value it returns is handed to GetIconName() for the matching icon. Further tests check how much
 * is read, where the stream is left and what happens without readable data.
 */
#include "fentrix/FentrixExports.h"
#include "tests/fentrix/MediaSamples.h"
#include "tests/fentrix/MemoryStream.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <functional>
#include <string>

namespace {

// The detection library as the program reaches it: loaded at run time, its exports resolved by name.
class FentrixLibrary {
public:
    // Initialize runs only after all four exports are found. A throw skips the destructor, so
    // Deinitialize is never called without it.
    FentrixLibrary()
        : handle_(dlopen(FENTRIX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle_)
            throw std::runtime_error(std::string("detection library not found: ") + dlerror());
        Resolve("Initialize", initialize_);
        Resolve("Deinitialize", deinitialize_);
        Resolve("GetFileInfo", getFileInfo_);
        Resolve("GetIconName", getIconName_);
        initialize_();
    }
    ~FentrixLibrary()
    {
        // Must come before dlclose(), which may unmap the code it runs.
        deinitialize_();
        dlclose(handle_);
    }
    // A copy would deinitialize and close the same handle twice.
    FentrixLibrary(const FentrixLibrary&) = delete;
    FentrixLibrary& operator=(const FentrixLibrary&) = delete;

    int32_t GetFileInfo(PluginManager::INStream* stream, int32_t* types) const { return getFileInfo_(stream, types); }
    std::u16string GetIconName(int32_t fileInfo) const
    {
        // Zero-filled, so a name the library leaves unwritten reads as empty; the string ends at
        // the first zero.
        std::array<char16_t, Fentrix::IconNameUnits> name {};
        getIconName_(fileInfo, name.data());
        return std::u16string(name.data());
    }

private:
    // The type comes from the member passed in; dlsym() cannot check it, so the declared signature
    // must match the export.
    template <typename Function> void Resolve(const char* name, Function& function)
    {
        function = reinterpret_cast<Function>(dlsym(handle_, name));
        if (!function)
            throw std::runtime_error(std::string("export missing: ") + name);
    }

    void* handle_;
    Fentrix::InitializeFunction initialize_ = nullptr;
    Fentrix::DeinitializeFunction deinitialize_ = nullptr;
    Fentrix::GetFileInfoFunction getFileInfo_ = nullptr;
    Fentrix::GetIconNameFunction getIconName_ = nullptr;
};

using Types = std::array<int32_t, Fentrix::TypeSlots>;

// The other slots stay zero, so comparing whole arrays also catches a stray write beyond the
// first.
Types TypesWithFirst(int32_t code)
{
    Types types {};
    types[0] = code;
    return types;
}

struct Sample {
    const char* name;
    std::function<MediaSamples::Bytes()> make;
    int32_t typeCode;
    std::u16string iconName;
};

const Sample Samples[] = {
    { "png", MediaSamples::Png, Fentrix::PictureType, u"picture" },
    { "jpeg", MediaSamples::Jpeg, Fentrix::PictureType, u"picture" },
    { "mp4", MediaSamples::Mp4, Fentrix::MultimediaType, u"video" },
    { "wav", MediaSamples::Wav, Fentrix::MultimediaType, u"audio" },
    { "text", MediaSamples::Text, 0, u"" },
};

} // namespace

TEST(FentrixTest, TellsPicturesAudioAndVideoFromOtherFiles)
{
    FentrixLibrary library;
    for (const Sample& sample : Samples) {
        SCOPED_TRACE(sample.name);
        MemoryStream stream(sample.make());
        Types types {};
        const int32_t fileInfo = library.GetFileInfo(&stream, types.data());
        EXPECT_EQ(types, TypesWithFirst(sample.typeCode));
        EXPECT_EQ(library.GetIconName(fileInfo), sample.iconName);
    }
}

TEST(FentrixTest, ReadsOnlyTheFirstChunkAndPutsThePositionBack)
{
    FentrixLibrary library;
    auto bytes = MediaSamples::Png();
    // Padding the picture to 3 MiB makes reading the whole file distinguishable from reading the
    // first 1 MiB.
    bytes.resize(3 * 1024 * 1024, 0x5A);
    MemoryStream stream(bytes);
    int64_t position = 0;
    // Starting at 100 tells a restored position from a mere rewind to 0, and recognition shows
    // that reading began at the file's start.
    stream.Seek(100, PluginManager::INStream::FromBegin, &position);

    Types types {};
    library.GetFileInfo(&stream, types.data());

    EXPECT_EQ(types[0], Fentrix::PictureType);
    EXPECT_EQ(stream.Position(), 100);
    EXPECT_EQ(stream.BytesRead(), 1024 * 1024);
}

TEST(FentrixTest, AnUnreadableOrEmptyFileIsNotRecognised)
{
    FentrixLibrary library;
    MemoryStream failing(MediaSamples::Png());
    failing.FailReads();
    MemoryStream empty({});
    for (MemoryStream* stream : { &failing, &empty }) {
        Types types {};
        const int32_t fileInfo = library.GetFileInfo(stream, types.data());
        EXPECT_EQ(types, Types {});
        EXPECT_EQ(library.GetIconName(fileInfo), u"");
    }
    // A null stream must neither throw nor touch the types.
    Types types {};
    EXPECT_NO_THROW(library.GetFileInfo(nullptr, types.data()));
    EXPECT_EQ(types, Types {});
}
