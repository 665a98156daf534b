#include "model/detect/DetectorWrapper.h"
#include "tests/fentrix/MediaSamples.h"
#include "tests/fentrix/MemoryStream.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Must stay above the folders built from it: globals of one source file are initialised from top
// to bottom.
const QString FixtureFolder = QStringLiteral(VKR_FIXTURE_FOLDER);
const QString ScriptedFolder = FixtureFolder + "/scripted-fentrix";
const QString FileInfoOnlyFolder = FixtureFolder + "/file-info-only-fentrix";
const QString WithoutFileInfoFolder = FixtureFolder + "/without-file-info-fentrix";

constexpr int BinaryNodeType = 5;

// The calls a stand-in library recorded, through a handle of the test's own on the same library.
class FixtureCalls {
public:
    // Loading a library file that is already loaded yields the same copy with its count raised, so
    // this handle sees the calls that the detector caused.
    explicit FixtureCalls(const QString& folder)
        : handle_(dlopen((folder + "/libFentrix.so").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL))
    {
        // A throwing constructor leaves no object to destroy, so the destructor never hands
        // dlclose a null handle.
        if (!handle_)
            throw std::runtime_error(std::string("stand-in detection library not found: ") + dlerror());
        Clear();
    }
    ~FixtureCalls() { dlclose(handle_); }
    // A copy would close the same handle a second time and give up a reference that it never took.
    FixtureCalls(const FixtureCalls&) = delete;
    FixtureCalls& operator=(const FixtureCalls&) = delete;

    std::string Text() const { return reinterpret_cast<const char* (*)()>(dlsym(handle_, "FixtureCalls"))(); }
    void Clear() const { reinterpret_cast<void (*)()>(dlsym(handle_, "FixtureClearCalls"))(); }

private:
    void* handle_;
};

MediaSamples::Bytes Script(const std::string& text)
{
    return MediaSamples::Bytes(text.begin(), text.end());
}

// What Detect answers and the type it leaves, starting from the binary's default type.
struct Outcome {
    bool detected;
    int type;
    bool operator==(const Outcome& other) const { return detected == other.detected && type == other.type; }
};

// Lets a failed EXPECT_EQ print, for example, "detected 25" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    return out << (outcome.detected ? "detected " : "not detected ") << outcome.type;
}

Outcome Detect(Model::DetectorWrapper& detector, const MediaSamples::Bytes& bytes)
{
    MemoryStream stream(bytes);
    int type = BinaryNodeType;
    const bool detected = detector.Detect(stream, &type);
    return { detected, type };
}

} // namespace

TEST(DetectorWrapperTest, TheLibraryBesideTheExecutableSortsRealFiles)
{
    TestLog log("detector-real");
    Model::DetectorWrapper detector;
    ASSERT_TRUE(detector.IsLoaded());
    const struct {
        const char* name;
        std::function<MediaSamples::Bytes()> make;
        Outcome expected;
    } cases[] = {
        { "png", MediaSamples::Png, { true, 6 } },
        { "jpeg", MediaSamples::Jpeg, { true, 6 } },
        { "mp4", MediaSamples::Mp4, { true, 25 } },
        { "wav", MediaSamples::Wav, { true, 7 } },
        { "text", MediaSamples::Text, { false, BinaryNodeType } },
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        EXPECT_EQ(Detect(detector, sample.make()), sample.expected);
    }
}

TEST(DetectorWrapperTest, TheFirstPictureOrMultimediaCodeDecides)
{
    TestLog log("detector-codes");
    Model::DetectorWrapper detector(ScriptedFolder);
    FixtureCalls calls(ScriptedFolder);
    // The first 6 or 7 in the list wins, wherever it stands: 0,0,7,0,0,6 gives 7, and a 6 in tenth
    // place still counts. Only a 7 leads to the icon question, where exactly "video" turns it into
    // 25 and "videos" leaves it at 7. In the last row neither code occurs, and the listed 25 is
    // not taken as a type, so the result stays at 5.
    const struct {
        const char* script;
        Outcome expected;
        const char* calls;
    } cases[] = {
        { "codes=0,0,7,0,0,6", { true, 7 }, "GetFileInfo;GetIconName(77);" },
        { "codes=0,0,7,0,0,6;icon=video", { true, 25 }, "GetFileInfo;GetIconName(77);" },
        { "codes=0,0,7;icon=videos", { true, 7 }, "GetFileInfo;GetIconName(77);" },
        { "codes=0,6,0,7;icon=video", { true, 6 }, "GetFileInfo;" },
        { "codes=0,0,0,0,0,0,0,0,0,6", { true, 6 }, "GetFileInfo;" },
        { "codes=1,2,3,4,5,8,9,10,25,0", { false, BinaryNodeType }, "GetFileInfo;" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        // One detector serves all rows, so the calls of the row before must go first.
        calls.Clear();
        EXPECT_EQ(Detect(detector, Script(test.script)), test.expected);
        EXPECT_EQ(calls.Text(), test.calls);
    }
}

TEST(DetectorWrapperTest, AnEmptyFileIsNotPassedToTheLibrary)
{
    TestLog log("detector-empty");
    Model::DetectorWrapper detector(ScriptedFolder);
    // Made after the detector, so its clearing drops the recorded Initialize and the expected text
    // can be empty.
    FixtureCalls calls(ScriptedFolder);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Detect(detector, {}), (Outcome { false, BinaryNodeType }));
    EXPECT_EQ(calls.Text(), "");
}

TEST(DetectorWrapperTest, InitialisesOnceAndDeinitialisesWhenDestroyed)
{
    TestLog log("detector-lifetime");
    // Made before the detector, so that Initialize is recorded after the clearing. Its handle also
    // keeps the library loaded once the detector is gone, so Deinitialize can still be read.
    FixtureCalls calls(ScriptedFolder);
    {
        Model::DetectorWrapper detector(ScriptedFolder);
        EXPECT_EQ(calls.Text(), "Initialize;");
        Detect(detector, Script("codes=6"));
    }
    EXPECT_EQ(calls.Text(), "Initialize;GetFileInfo;Deinitialize;");
}

TEST(DetectorWrapperTest, MissingExportsAreSkipped)
{
    TestLog log("detector-exports");
    {
        // Without GetIconName a multimedia file stays multimedia.
        Model::DetectorWrapper detector(FileInfoOnlyFolder);
        ASSERT_TRUE(detector.IsLoaded());
        EXPECT_EQ(Detect(detector, Script("codes=7;icon=video")), (Outcome { true, 7 }));
    }
    {
        // The library counts as loaded even without GetFileInfo; detection then refuses the file
        // although the script offers a 6.
        Model::DetectorWrapper detector(WithoutFileInfoFolder);
        ASSERT_TRUE(detector.IsLoaded());
        EXPECT_EQ(Detect(detector, Script("codes=6")), (Outcome { false, BinaryNodeType }));
    }
    EXPECT_EQ(log.CountLinesWith("[ERROR]"), 0u);
}

TEST(DetectorWrapperTest, FailuresInTheLibraryAreLoggedNeverThrown)
{
    TestLog log("detector-failures");
    Model::DetectorWrapper detector(ScriptedFolder);
    EXPECT_EQ(Detect(detector, Script("throw=runtime")), (Outcome { false, BinaryNodeType }));
    // The same detector goes on after the first failure, and the two kinds of exception end in
    // different log lines.
    EXPECT_EQ(Detect(detector, Script("throw=other")), (Outcome { false, BinaryNodeType }));
    EXPECT_EQ(log.Count("Runtime error in DetectorWrapper::Detect."), 1u);
    EXPECT_EQ(log.Count("Unhandled error in DetectorWrapper::Detect."), 1u);
}

TEST(DetectorWrapperTest, WithoutTheLibraryNothingIsDetectedAndOneLineSaysSo)
{
    TestLog log("detector-missing");
    TempFolder emptyFolder;
    Model::DetectorWrapper detector(emptyFolder.Path());
    EXPECT_FALSE(detector.IsLoaded());
    EXPECT_EQ(Detect(detector, MediaSamples::Png()), (Outcome { false, BinaryNodeType }));
    EXPECT_EQ(Detect(detector, MediaSamples::Mp4()), (Outcome { false, BinaryNodeType }));
    // Still one line after the construction and two detections: the message is not repeated for
    // each file.
    EXPECT_EQ(log.Count("Fentrix was not loaded."), 1u);
}

TEST(DetectorWrapperTest, TheInstanceIsMadeOnFirstUseAndMadeAgainAfterFreeing)
{
    TestLog log("detector-instance");
    const std::shared_ptr<Model::DetectorWrapper> first = Model::DetectorWrapper::Instance();
    EXPECT_EQ(Model::DetectorWrapper::Instance(), first);
    EXPECT_TRUE(first->IsLoaded());
    Model::DetectorWrapper::FreeInstance();
    // Freeing again when no instance is left must do no harm.
    Model::DetectorWrapper::FreeInstance();
    const std::shared_ptr<Model::DetectorWrapper> second = Model::DetectorWrapper::Instance();
    // Comparing addresses is sound only because first still holds the old object, so the new one
    // cannot reuse its memory.
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->IsLoaded());
    EXPECT_EQ(Detect(*second, MediaSamples::Png()), (Outcome { true, 6 }));
    Model::DetectorWrapper::FreeInstance();
}

TEST(DetectorWrapperTest, ConcurrentFirstUsersShareOneInstance)
{
    TestLog log("detector-instance-first-use");
    // Drops an instance left by an earlier test, so that the construction falls within this test's
    // log.
    Model::DetectorWrapper::FreeInstance();
    constexpr int Users = 8;
    // Sized beforehand, so each thread writes an element of its own and no lock is needed.
    std::vector<std::shared_ptr<Model::DetectorWrapper>> instances(Users);
    std::atomic<int> waiting { Users };
    std::vector<std::thread> users;
    for (int user = 0; user < Users; ++user) {
        users.emplace_back([&, user] {
            // All ask at once, as writer threads finishing their first files do.
            --waiting;
            while (waiting > 0)
                std::this_thread::yield();
            instances[user] = Model::DetectorWrapper::Instance();
        });
    }
    for (auto& thread : users)
        thread.join();

    for (const auto& instance : instances)
        EXPECT_EQ(instance, instances[0]);
    // Equal pointers alone would not reveal a second wrapper that was built and thrown away; the
    // count of constructor lines does.
    EXPECT_EQ(log.Count("Model::DetectorWrapper::DetectorWrapper [BEGIN]"), 1u);
    Model::DetectorWrapper::FreeInstance();
}

TEST(DetectorWrapperTest, AReleaseNeverEndsTheInstanceUnderADetection)
{
    // This pointer is an owner of its own, so the wrapper must outlive the release on the next
    // line.
    const std::shared_ptr<Model::DetectorWrapper> held = Model::DetectorWrapper::Instance();
    Model::DetectorWrapper::FreeInstance();
    EXPECT_EQ(Detect(*held, MediaSamples::Png()), (Outcome { true, 6 }));

    // Detections on several threads while another releases again and again.
    constexpr int Rounds = 10;
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int user = 0; user < 3; ++user) {
        threads.emplace_back([&] {
            // The temporary pointer from Instance lives until the whole condition is evaluated,
            // which keeps the wrapper alive through Detect even if a release comes in between.
            for (int round = 0; round < Rounds; ++round)
                if (!(Detect(*Model::DetectorWrapper::Instance(), MediaSamples::Png()) == Outcome { true, 6 }))
                    ++failures;
        });
    }
    threads.emplace_back([] {
        for (int round = 0; round < Rounds; ++round)
            Model::DetectorWrapper::FreeInstance();
    });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    Model::DetectorWrapper::FreeInstance();
}
