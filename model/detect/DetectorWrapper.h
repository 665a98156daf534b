#pragma once

#include <QLibrary>
#include <QObject>
#include <QString>

#include <memory>

namespace PluginManager {
class INStream;
}

namespace Model {

// Owner of the file-type detection library (libFentrix.so). Tells whether a written binary is a
// picture, a piece of multimedia or a video, so that its item gets the node type the views group by.
class DetectorWrapper : public QObject {
    Q_OBJECT

public:
    // The node types detection sets.
    static constexpr int PictureNodeType = 6;
    static constexpr int MultimediaNodeType = 7;
    static constexpr int VideoNodeType = 25;

    // The process-wide instance, made (and its library loaded) on first use; any thread may ask, also
    // for the first time at once.
    static std::shared_ptr<DetectorWrapper> Instance();
    // Lets go of the instance, if any: it ends once its last user lets go of it. The next Instance makes
    // a new one, which tries loading again.
    static void FreeInstance();
    // The folder the next instance loads the library from; empty means the executable's folder.
    static void SetLibraryFolder(const QString& folder);

    // Loads the library from the executable's folder.
    DetectorWrapper();
    // Loads the library from another folder.
    explicit DetectorWrapper(const QString& folder);
    // Deinitialises the library; it stays loaded.
    ~DetectorWrapper() override;

    bool IsLoaded() const { return loaded_; }

    // Asks the library about the stream's file and sets *type when it is a picture (6), multimedia (7)
    // or a video (25); false, with *type untouched, otherwise. Never throws.
    bool Detect(PluginManager::INStream& stream, int* type);

private:
    QLibrary library_;
    bool loaded_ = false;
};

} // namespace Model
