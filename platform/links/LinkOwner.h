#pragma once

#include "platform/io/FileIdentity.h"

#include <functional>
#include <string>

// The claim of a running process on one name in a shared folder (a link's in the links folder, a private copy's
// folder in the temporary folder): an flock on the hidden owner file ".<name>.owner" beside the entry, taken before
// the entry is made and let go once it is removed. The editions' executables share these folders, and any of them, of
// any user, may run at once: an entry whose owner file nobody holds belongs to a process that has ended. The
// descriptor is closed on exec, so a program started meanwhile does not keep the claim alive.
class LinkOwner {
public:
    enum State { Held, HeldByAnother, Failed };

    // Takes the owner file of the link at this path, creating it, when no other open file holds it. Never throws.
    explicit LinkOwner(const std::string& linkPath);
    // While held: removes the owner file, then lets go of it; a file that cannot be removed is logged, and a later
    // clean-up removes it once nobody holds it.
    ~LinkOwner();
    LinkOwner(const LinkOwner&) = delete;
    LinkOwner& operator=(const LinkOwner&) = delete;

    State GetState() const { return state_; }
    // The owner file's, while held.
    const Platform::FileIdentity& GetIdentity() const { return identity_; }

    static std::string OwnerFilePath(const std::string& linkPath);
    // The link name of an owner file's name, empty when the name is no owner file's.
    static std::string LinkNameOf(const std::string& ownerFileName);

    // Removes what processes that ended left in the folder: for each name there that isName accepts, an entry's own or
    // that of an owner file left without its entry, whose path isLeftOver accepts both before and while this process
    // holds the name, and that no running process holds, calls remove with the entry's path while holding the name;
    // its owner file goes once remove returns. Whatever isLeftOver refuses (another's, or of another kind) is not
    // claimed, and its owner file stays.
    static void RemoveUnheld(const std::string& folder, const std::function<bool(const std::string& name)>& isName,
        const std::function<bool(const std::string& path)>& isLeftOver,
        const std::function<void(const std::string& path)>& remove);

private:
    std::string ownerPath_;
    int descriptor_;
    State state_;
    Platform::FileIdentity identity_;
};
