/*
 * Unpacks an archive in two passes over the same file: the first reads the headers and judges them
 * all, the second writes. Survey turns each header into an Entry through Describe and checks the
 * entries against each other. ExtractUpdateArchive then opens the archive again and gives each
 * surveyed entry to Writer together with the reader. Path, kind, link target and mode come from
 * the survey and only the file data from the second reader, so both passes must see the same
 * entries in the same order.
 */
#include "mvc/update/UpdateArchive.h"

#include "platform/tracing/Tracer.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Sets how much libarchive reads from the archive at a time; the data blocks that CopyBlocks
// receives can have other lengths.
constexpr size_t ReadBlockSize = 64 * 1024;

using Path = std::vector<std::string>;

enum class Kind { Directory, File, HardLink, SymbolicLink };

struct Entry {
    // Holds no empty or "." components, and is empty only for a directory entry that names the
    // folder itself.
    Path path;
    Kind kind;
    // Kept as the archive declares it. A symbolic link's target counts from the link's own folder,
    // a hard link's from the top of the archive.
    std::string linkTarget;
    // May still hold the set-user-id, set-group-id and sticky bits; WriteFile masks them out.
    mode_t mode;
    // Zero when the archive declares no size; CopyBlocks takes it as the least length of the
    // finished file.
    la_int64_t size;
};

struct ArchiveCloser {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<archive, ArchiveCloser>;

// Joins the first `count` components, so a/b/c with 2 gives "a/b". A count beyond the end gives
// the whole path.
std::string Join(const Path& path, size_t count)
{
    std::string joined;
    for (size_t index = 0; index < count && index < path.size(); ++index) {
        if (index > 0)
            joined += '/';
        joined += path[index];
    }
    return joined;
}

std::string Join(const Path& path)
{
    return Join(path, path.size());
}

// The components of a path inside the folder; nothing for an absolute path or one with "..".
std::optional<Path> SplitInside(const char* text)
{
    if (text == nullptr || text[0] == '/')
        return std::nullopt;
    Path path;
    std::string component;
    // The terminating zero ends a component just as '/' does, so the last one is checked before
    // the return. "a/./b//" gives a and b, while "a/.." is refused although it would resolve to
    // the folder itself.
    for (const char* cursor = text;; ++cursor) {
        if (*cursor != '/' && *cursor != '\0') {
            component += *cursor;
            continue;
        }
        if (component == "..")
            return std::nullopt;
        if (!component.empty() && component != ".")
            path.push_back(component);
        component.clear();
        if (*cursor == '\0')
            return path;
    }
}

void LogRefusal(const std::string& entry, const char* reason)
{
    Tracer::PrintErrorSync("The update archive is refused: entry \"%s\" %s", entry.c_str(), reason);
}

void LogFailure(const char* what, const char* detail)
{
    Tracer::PrintErrorSync("The update archive could not be unpacked: %s: %s", what, detail ? detail : "");
}

Reader Open(const std::string& archivePath)
{
    Reader reader(archive_read_new());
    if (!reader)
        return reader;
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_all(reader.get());
    if (archive_read_open_filename(reader.get(), archivePath.c_str(), ReadBlockSize) != ARCHIVE_OK) {
        // The error text belongs to the reader, so it has to be logged before the reset frees it.
        LogFailure("open", archive_error_string(reader.get()));
        reader.reset();
    }
    return reader;
}

// An entry as the archive declares it; nothing (with the reason logged) for an entry that refuses the archive.
std::optional<Entry> Describe(archive_entry* header)
{
    const char* name = archive_entry_pathname(header);
    // A std::string must not be built from null; SplitInside refuses the null name itself.
    const std::string shown = name ? name : "";
    const auto path = SplitInside(name);
    if (!path) {
        LogRefusal(shown, "leaves the folder");
        return std::nullopt;
    }
    Entry entry { *path, Kind::File, {}, archive_entry_perm(header),
        archive_entry_size_is_set(header) ? archive_entry_size(header) : 0 };
    // A hard link is known by its target and not by a file type, so this question comes before the
    // switch.
    if (const char* target = archive_entry_hardlink(header)) {
        entry.kind = Kind::HardLink;
        entry.linkTarget = target;
    } else {
        switch (archive_entry_filetype(header)) {
        case AE_IFREG:
            entry.kind = Kind::File;
            break;
        case AE_IFDIR:
            entry.kind = Kind::Directory;
            break;
        case AE_IFLNK:
            entry.kind = Kind::SymbolicLink;
            // A missing target becomes an empty one, which SymbolicLinkStaysInside refuses later.
            entry.linkTarget = archive_entry_symlink(header) ? archive_entry_symlink(header) : "";
            break;
        default:
            LogRefusal(shown, "is a device, FIFO or socket node");
            return std::nullopt;
        }
    }
    // An entry "./" is fine as a directory. A file or link needs a last component, which
    // SymbolicLinkStaysInside and Writer::Write take off to get the parent folder.
    if (entry.path.empty() && entry.kind != Kind::Directory) {
        LogRefusal(shown, "names the folder itself");
        return std::nullopt;
    }
    return entry;
}

// Whether the walk from the link's folder along its target stays inside and never passes through a link
// of the archive (whose own target could lead elsewhere than the walk assumes).
bool SymbolicLinkStaysInside(const Entry& link, const std::set<std::string>& links)
{
    if (link.linkTarget.empty() || link.linkTarget[0] == '/')
        return false;
    // The target is resolved from the folder that holds the link: for a/b/l the walk starts at
    // a/b. Describe has made sure that the path is not empty.
    Path walk(link.path.begin(), link.path.end() - 1);
    std::vector<std::string> steps;
    std::string step;
    // The added '/' closes the last step, so nothing is left over after the loop.
    for (const char character : link.linkTarget + '/') {
        if (character != '/') {
            step += character;
        } else if (!step.empty()) {
            if (step != ".")
                steps.push_back(step);
            step.clear();
        }
    }
    // For the link a/l, the target "../b/c" empties the walk and then goes to b and b/c, which is
    // inside. The target "../../b" finds the walk empty at its second ".." and is refused.
    for (size_t index = 0; index < steps.size(); ++index) {
        if (steps[index] == "..") {
            if (walk.empty())
                return false;
            walk.pop_back();
            continue;
        }
        walk.push_back(steps[index]);
        // Only steps before the last are looked up. The last one may be a link, because Survey
        // puts that link through this same check.
        if (index + 1 < steps.size() && links.count(Join(walk)) != 0)
            return false;
    }
    return true;
}

// Looks at the parents only: for a/b/c at a and a/b. A parent that the archive does not declare is
// no obstacle, since MakeFolders creates it.
bool PassesThrough(const Path& path, const std::map<std::string, Kind>& kinds)
{
    for (size_t count = 1; count < path.size(); ++count) {
        const auto found = kinds.find(Join(path, count));
        if (found != kinds.end() && found->second != Kind::Directory)
            return true;
    }
    return false;
}

// Every entry of the archive; nothing, with `outcome` saying why, when the survey stopped, the archive cannot
// be read or one of its entries refuses it.
std::optional<std::vector<Entry>> Survey(archive* reader, const std::function<bool()>& stop, UpdateExtraction& outcome)
{
    std::vector<Entry> entries;
    archive_entry* header = nullptr;
    // The refusals below return without touching the outcome; only a stop or a read error changes
    // it. After a success the caller does not look at it.
    outcome = UpdateExtraction::Refused;
    for (;;) {
        if (stop()) {
            outcome = UpdateExtraction::Stopped;
            return std::nullopt;
        }
        const int status = archive_read_next_header(reader, &header);
        if (status == ARCHIVE_EOF)
            break;
        // A warning still leaves a usable header; only worse results end the survey.
        if (status < ARCHIVE_WARN) {
            LogFailure("read", archive_error_string(reader));
            outcome = UpdateExtraction::Failed;
            return std::nullopt;
        }
        auto entry = Describe(header);
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
    }

    // All kinds are collected before the first check, because a link or file can stand later in
    // the archive than the path that passes through it.
    std::map<std::string, Kind> kinds;
    std::set<std::string> links;
    for (const Entry& entry : entries) {
        const std::string path = Join(entry.path);
        const auto known = kinds.emplace(path, entry.kind);
        // The same path may come twice with one kind, and the later entry then replaces the
        // earlier. A path that is once a file and once a directory would leave the checks below
        // with the wrong kind for one of them.
        if (!known.second && known.first->second != entry.kind) {
            LogRefusal(path, "is declared with two kinds");
            return std::nullopt;
        }
        if (entry.kind == Kind::SymbolicLink)
            links.insert(path);
    }
    for (const Entry& entry : entries) {
        const std::string path = Join(entry.path);
        if (PassesThrough(entry.path, kinds)) {
            LogRefusal(path, "passes through a link or a file");
            return std::nullopt;
        }
        if (entry.kind == Kind::SymbolicLink && !SymbolicLinkStaysInside(entry, links)) {
            LogRefusal(path, "is a link that leads outside the folder or through another link");
            return std::nullopt;
        }
        if (entry.kind == Kind::HardLink) {
            const auto target = SplitInside(entry.linkTarget.c_str());
            const auto targetKind = target ? kinds.find(Join(*target)) : kinds.end();
            // The comparison with end() must come first: it also covers a target that SplitInside
            // refused, which must not be dereferenced. Since the kind has to be File, a hard link
            // to another hard link is refused too.
            if (targetKind == kinds.end() || targetKind->second != Kind::File || PassesThrough(*target, kinds)) {
                LogRefusal(path, "is a hard link to no regular file of the archive");
                return std::nullopt;
            }
        }
    }
    return entries;
}

// Writes surveyed entries below the folder. It relies on the survey's checks, such as a path for
// every file and a valid target for every hard link.
class Writer {
public:
    Writer(std::string folder, const std::function<bool()>& stop)
        : folder_(std::move(folder))
        , stop_(stop)
    {
    }

    // The reader must stand at this entry's header, because WriteFile takes the data that follows
    // it.
    UpdateExtraction Write(archive* reader, const Entry& entry)
    {
        const std::string path = folder_ + '/' + Join(entry.path);
        // A directory is made with its whole path, anything else only gets its parents: the file
        // a/b/f makes a and a/b.
        if (!MakeFolders(entry.path, entry.kind == Kind::Directory ? entry.path.size() : entry.path.size() - 1))
            return UpdateExtraction::Failed;
        if (entry.kind == Kind::Directory)
            return UpdateExtraction::Extracted;
        if (!RemoveOld(path))
            return UpdateExtraction::Failed;
        switch (entry.kind) {
        case Kind::SymbolicLink:
            return Check(::symlink(entry.linkTarget.c_str(), path.c_str()) == 0, "symlink", path);
        case Kind::HardLink:
            // The survey has already split this same target, so the result can be dereferenced.
            // The target's own entry must have been written earlier; otherwise the link call fails
            // and the unpacking ends with Failed.
            return Check(
                ::link((folder_ + '/' + Join(*SplitInside(entry.linkTarget.c_str()))).c_str(), path.c_str()) == 0, "link", path);
        default:
            return WriteFile(reader, path, entry);
        }
    }

private:
    // Reports errno, so it must follow the failed call directly.
    static UpdateExtraction Check(bool done, const char* what, const std::string& path)
    {
        if (done)
            return UpdateExtraction::Extracted;
        LogFailure(what, (path + ": " + std::strerror(errno)).c_str());
        return UpdateExtraction::Failed;
    }

    bool MakeFolders(const Path& path, size_t count)
    {
        for (size_t depth = 1; depth <= count; ++depth) {
            const std::string folder = folder_ + '/' + Join(path, depth);
            struct stat status { };
            // Entries share parents, so an existing directory is accepted. lstat does not follow
            // links, so a link to a directory does not pass as one. The archive's mode for a
            // directory is not applied.
            if (::mkdir(folder.c_str(), 0755) != 0
                && !(errno == EEXIST && ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode))) {
                LogFailure("mkdir", (folder + ": " + std::strerror(errno)).c_str());
                return false;
            }
        }
        return true;
    }

    // A later entry of the same path replaces the earlier one, never writing through it.
    static bool RemoveOld(const std::string& path)
    {
        struct stat status { };
        // When nothing is found there is nothing to remove; if lstat failed for another reason,
        // the creating call that follows reports its own error.
        if (::lstat(path.c_str(), &status) != 0)
            return true;
        // A directory is not removed; errno is set by hand so that the shared log line below can
        // name the cause.
        if (S_ISDIR(status.st_mode))
            errno = EISDIR;
        else if (::unlink(path.c_str()) == 0)
            return true;
        LogFailure("replace", (path + ": " + std::strerror(errno)).c_str());
        return false;
    }

    UpdateExtraction WriteFile(archive* reader, const std::string& path, const Entry& entry)
    {
        // O_EXCL insists on a new file, so nothing that already stands at the path is opened. The
        // file stays readable and writable by the owner alone until its content is complete.
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0)
            return Check(false, "open", path);
        UpdateExtraction result = CopyBlocks(reader, file, path, entry.size);
        // Applied last and on the open descriptor, where the umask plays no part: a declared 04755
        // becomes 0755.
        if (result == UpdateExtraction::Extracted && ::fchmod(file, entry.mode & 0777) != 0)
            result = Check(false, "chmod", path);
        // The file is closed after a failure or a stop as well, but a close error counts only when
        // nothing went wrong before.
        if (::close(file) != 0 && result == UpdateExtraction::Extracted)
            result = Check(false, "close", path);
        return result;
    }

    // `end` starts as the declared size and grows to the furthest byte written; the file gets this
    // length at the end.
    UpdateExtraction CopyBlocks(archive* reader, int file, const std::string& path, la_int64_t end)
    {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            if (stop_())
                return UpdateExtraction::Stopped;
            const int status = archive_read_data_block(reader, &block, &size, &offset);
            if (status == ARCHIVE_EOF)
                break;
            if (status < ARCHIVE_WARN) {
                LogFailure("read", archive_error_string(reader));
                return UpdateExtraction::Failed;
            }
            const char* bytes = static_cast<const char*>(block);
            for (size_t written = 0; written < size;) {
                // Blocks carry their own offset, so gaps between them stay holes. A write may be
                // short: if 4 of 10 bytes at offset 100 are written, the next call puts the other
                // 6 at 104.
                const ssize_t count = ::pwrite(file, bytes + written, size - written, offset + la_int64_t(written));
                if (count < 0 && errno == EINTR)
                    continue;
                // Zero counts as a failure too, since the loop would otherwise never advance.
                if (count <= 0)
                    return Check(false, "write", path);
                written += size_t(count);
            }
            // With a declared size of 100 and a last block ending at 60, `end` stays 100 and
            // ftruncate fills the rest with zeros.
            end = std::max(end, offset + la_int64_t(size));
        }
        // A sparse file's last hole is no block.
        return ::ftruncate(file, end) == 0 ? UpdateExtraction::Extracted : Check(false, "truncate", path);
    }

    std::string folder_;
    // Only a reference, so the caller's function must outlive the writer.
    const std::function<bool()>& stop_;
};

} // namespace

UpdateExtraction ExtractUpdateArchive(const QString& archivePath, const QString& folder, const std::function<bool()>& stop)
{
    const std::string archiveName = QFile::encodeName(archivePath).toStdString();
    UpdateExtraction outcome = UpdateExtraction::Failed;
    std::optional<std::vector<Entry>> entries;
    {
        // The block frees the survey's reader before the archive is opened a second time.
        const Reader surveyReader = Open(archiveName);
        if (!surveyReader)
            return UpdateExtraction::Failed;
        entries = Survey(surveyReader.get(), stop, outcome);
    }
    if (!entries)
        return outcome;

    // The survey has read its reader to the end, so the data needs a fresh one that starts at the
    // first entry.
    const Reader reader = Open(archiveName);
    if (!reader)
        return UpdateExtraction::Failed;
    Writer writer(QFile::encodeName(folder).toStdString(), stop);
    archive_entry* header = nullptr;
    for (const Entry& entry : *entries) {
        if (stop())
            return UpdateExtraction::Stopped;
        // Advances in step with the loop over the surveyed entries, one header for each;
        // libarchive skips data that the writer left unread.
        if (archive_read_next_header(reader.get(), &header) < ARCHIVE_WARN) {
            LogFailure("read", archive_error_string(reader.get()));
            return UpdateExtraction::Failed;
        }
        const UpdateExtraction written = writer.Write(reader.get(), entry);
        if (written != UpdateExtraction::Extracted)
            return written;
    }
    return UpdateExtraction::Extracted;
}
