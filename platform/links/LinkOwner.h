#pragma once

#include "platform/io/FileIdentity.h"

#include <string>

// The claim of a running process on one link name: an flock on the hidden owner file ".<name>.owner" beside the
// link, taken before the link is made and let go once it is removed. The editions' executables share their links
// folder, and any of them, of any user, may run at once: a link whose owner file nobody holds belongs to a process
// that has ended. The descriptor is closed on exec, so a program started meanwhile does not keep the claim alive.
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

private:
    std::string ownerPath_;
    int descriptor_;
    State state_;
    Platform::FileIdentity identity_;
};
