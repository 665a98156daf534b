#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LinkOwner;

namespace Model {

class CaseFile;

// The private copy of a read-write database that the open attaches and reads before it writes to the file itself:
// the engine rewrites a read-write database's header at every attach. It lies in a folder "vkr-open-<random>" of this
// user's alone in the temporary folder, whose name this process claims (LinkOwner) before it makes the folder, and
// goes with this object; a copy that a killed open left is removed at the next start (RemoveAbandoned).
class CaseReadCopy {
public:
    // The room that a folder has for new files, in bytes; nothing when it cannot be told.
    using RoomCheck = std::function<std::optional<qint64>(const QString& folder)>;
    // Whether the copy is to stop: asked after every chunk.
    using StopCheck = std::function<bool()>;
    // What the copy leaves free in the temporary folder beyond its own size: the engine writes to the copy as it
    // attaches it, and the temporary folder serves every program.
    static constexpr qint64 Margin = 64LL * 1024 * 1024;

    enum class Result {
        Made,
        // The temporary folder has no room for the copy and its margin, or was filled while it was made.
        NoRoom,
        // Stopped: the program is quitting.
        Stopped,
        // Any other failure; the log names it.
        Failed,
    };

    // Copies the file into the temporary folder when room tells that the copy and its margin fit there (an empty
    // room is the system's own look), heeding stop.
    CaseReadCopy(const CaseFile& file, const RoomCheck& room, const StopCheck& stop);
    // Removes the copy and its folder, then lets go of its name.
    ~CaseReadCopy();
    CaseReadCopy(const CaseReadCopy&) = delete;
    CaseReadCopy& operator=(const CaseReadCopy&) = delete;

    Result GetResult() const { return result_; }
    // The copy's path, once made.
    QString Path() const;
    // The folder that the copy needs room in, and how much.
    QString Folder() const { return folder_; }
    qint64 RoomNeeded() const { return needed_; }

    // Removes the copies in the temporary folder that opens of this user's left as they were killed; those of opens
    // still running stay. Logs and returns the removed folders' paths.
    static std::vector<std::string> RemoveAbandoned();
    static std::vector<std::string> RemoveAbandoned(const std::string& temporaryFolder);

private:
    // Claims a fresh name and makes its folder; false, with errno, when none can be made.
    bool MakeFolder();
    void Copy(const CaseFile& file, const StopCheck& stop);

    QString folder_;
    qint64 needed_ = 0;
    std::string copyFolder_;
    std::unique_ptr<LinkOwner> owner_;
    Result result_ = Result::Failed;
};

} // namespace Model
