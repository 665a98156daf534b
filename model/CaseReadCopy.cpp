/*
 * Makes a private copy of a case file and takes it away again. The constructor does the whole job
 * in order: it compares the free room with the need, claims a name and makes a folder under it,
 * then copies the file. The first step that fails settles result_ and ends the work. The
 * destructor removes the folder whatever the result was. RemoveAbandoned finds folders by the same
 * name prefix and leaves out those whose name is still held, which is why the claim must last as
 * long as the folder.
 */
#include "model/CaseReadCopy.h"

#include "model/CaseFileAccess.h"
#include "platform/io/PathJoin.h"
#include "platform/io/UserFolders.h"
#include "platform/links/LinkOwner.h"
#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"
#include "platform/win/FileCopy.h"

#include <QRandomGenerator>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace Model {

namespace {

    const std::string FolderPrefix = "vkr-open-";
    const char* const CopyName = "case.fdb";
    // Each miss means that another process holds the name, or made a folder of it, between our choice and our claim.
    constexpr int MaxNameRaces = 100;

    std::optional<qint64> SystemRoom(const QString& folder)
    {
        // bytesAvailable is negative when the storage cannot be read. That becomes nothing, on
        // which the constructor skips its check and tries the copy.
        const qint64 available = QStorageInfo(folder).bytesAvailable();
        return available >= 0 ? std::optional<qint64>(available) : std::nullopt;
    }

    struct StopState {
        const CaseReadCopy::StopCheck* stop;
        bool stopped;
    };

    Platform::CopyProgressAnswer HeedStop(uint64_t, uint64_t, void* data)
    {
        auto* state = static_cast<StopState*>(data);
        // An empty check never stops the copy. The answer is kept in the state so that Copy can
        // tell a stop from a failure afterwards.
        state->stopped = *state->stop && (*state->stop)();
        return state->stopped ? Platform::CopyProgressAnswer::Cancel : Platform::CopyProgressAnswer::Continue;
    }

    bool IsCopyFolderName(const std::string& name)
    {
        // The bare prefix is refused: "vkr-open-1f" passes, "vkr-open-" does not.
        return name.size() > FolderPrefix.size() && name.compare(0, FolderPrefix.size(), FolderPrefix) == 0;
    }

    // Whether the path names a folder of this user's, or, where nothing is, the owner file of this user's that claimed it.
    bool IsOwnLeftOver(const std::string& path)
    {
        // lstat judges a link by itself, not by its target, so a link under such a name is no
        // directory and is left alone.
        struct stat status { };
        if (::lstat(path.c_str(), &status) == 0)
            return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
        // errno still belongs to the lstat above, so it is tested before the second lstat can
        // change it. An owner file without a folder is what remains when a process dies between
        // its claim and mkdir.
        return errno == ENOENT && ::lstat(LinkOwner::OwnerFilePath(path).c_str(), &status) == 0 && S_ISREG(status.st_mode)
            && status.st_uid == ::geteuid();
    }

    // Removes the folder and what it holds; links in it are removed, never followed.
    bool RemoveFolder(const std::string& folder)
    {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        if (!error)
            return true;
        Tracer::PrintError("The folder %s of a case's copy cannot be removed: %s.", folder.c_str(), error.message().c_str());
        return false;
    }

} // namespace

// A file of 100 MiB needs 164 MiB here: exactly that much free is enough, one byte less gives
// NoRoom.
CaseReadCopy::CaseReadCopy(const CaseFile& file, const RoomCheck& room, const StopCheck& stop)
    : folder_(QString::fromStdString(Platform::TemporaryFolder()))
    , needed_(file.Size() + Margin)
{
    const std::optional<qint64> available = room ? room(folder_) : SystemRoom(folder_);
    if (available && *available < needed_) {
        Tracer::PrintLevel1("The temporary folder %s has %lld bytes free, too few for a copy of %lld bytes and its margin.",
            folder_.toUtf8().constData(), static_cast<long long>(*available), static_cast<long long>(file.Size()));
        result_ = Result::NoRoom;
        return;
    }
    if (!MakeFolder()) {
        // Taken at once, as the logging below may change errno.
        const int reason = errno;
        Tracer::PrintError("No folder for a copy can be made in the temporary folder %s: %s.", folder_.toUtf8().constData(),
            std::strerror(reason));
        // A used-up disk quota counts as a lack of room, just like a full disk.
        result_ = reason == ENOSPC || reason == EDQUOT ? Result::NoRoom : Result::Failed;
        return;
    }
    Copy(file, stop);
}

CaseReadCopy::~CaseReadCopy()
{
    // The folder goes while its name is held, so that no other process takes the name for a folder of its own meanwhile.
    if (!copyFolder_.empty())
        RemoveFolder(copyFolder_);
    owner_.reset();
}

QString CaseReadCopy::Path() const
{
    // The folder also exists after a stopped or failed copy, so the result decides here, not
    // copyFolder_.
    return result_ == Result::Made ? QString::fromStdString(Platform::JoinPath(copyFolder_, CopyName)) : QString();
}

// Tries random names, such as "vkr-open-ff" for the number 255, until one is both claimed and
// free. The claim comes before mkdir, so that a sweep by another process never meets the folder
// with its name unheld.
bool CaseReadCopy::MakeFolder()
{
    const std::string temporary = folder_.toStdString();
    for (int attempt = 0; attempt < MaxNameRaces; ++attempt) {
        const std::string path = Platform::JoinPath(
            temporary, FolderPrefix + QString::number(QRandomGenerator::global()->generate(), 16).toStdString());
        // Owned by this pass of the loop: unless it is moved to owner_ below, the claim ends with
        // the pass.
        auto owner = std::make_unique<LinkOwner>(path);
        if (owner->GetState() == LinkOwner::HeldByAnother)
            continue;
        if (owner->GetState() == LinkOwner::Failed)
            return false;
        // mkdir fails with EEXIST on whatever already has the name, even a link, so success means
        // a new folder, open to this user alone.
        if (::mkdir(path.c_str(), 0700) == 0) {
            copyFolder_ = path;
            owner_ = std::move(owner);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    // Gives the caller a definite reason once all the tries are used up; it ends as Failed, not
    // NoRoom.
    errno = EEXIST;
    return false;
}

void CaseReadCopy::Copy(const CaseFile& file, const StopCheck& stop)
{
    StopState state { &stop, false };
    const std::string target = Platform::JoinPath(copyFolder_, CopyName);
    const int copied = Platform::CopyFileWithProgress(
        file.Name().toStdU16String(), Platform::Utf8ToUtf16(target), &HeedStop, &state, Platform::CopyFailIfExists);
    // Success is tested before the stop, so a copy that was completed counts as made.
    if (copied == Platform::CopySucceeded) {
        result_ = Result::Made;
        return;
    }
    if (state.stopped) {
        result_ = Result::Stopped;
        return;
    }
    result_ = copied == Platform::CopyDiskFull ? Result::NoRoom : Result::Failed;
    Tracer::PrintError("The case could not be copied to %s (copy result %d).", target.c_str(), copied);
}

std::vector<std::string> CaseReadCopy::RemoveAbandoned()
{
    return RemoveAbandoned(Platform::TemporaryFolder());
}

std::vector<std::string> CaseReadCopy::RemoveAbandoned(const std::string& temporaryFolder)
{
    std::vector<std::string> removed;
    LinkOwner::RemoveUnheld(temporaryFolder, IsCopyFolderName, IsOwnLeftOver, [&removed](const std::string& path) {
        struct stat status { };
        // The path may have had only an owner file and no folder. remove_all reports no error for
        // a missing path, so without this lstat such a path would be listed as a removed folder.
        if (::lstat(path.c_str(), &status) != 0 || !RemoveFolder(path))
            return;
        Tracer::PrintLevel1("Removed the folder %s of a case's copy, which an open left as it was killed.", path.c_str());
        removed.push_back(path);
    });
    return removed;
}

} // namespace Model
