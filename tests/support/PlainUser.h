#pragma once

#include <QString>

#include <sys/types.h>

// A second user of the machine, for tests run as root that need another user's processes: a user id that neither an
// account nor a group has, so that nothing is added to the machine, with a folder of its own in /tmp (the test's
// temporary folder may be closed to other users). When the object goes, that folder goes, and with it whatever the
// user left directly in /tmp.
class PlainUser {
public:
    PlainUser();
    ~PlainUser();
    PlainUser(const PlainUser&) = delete;
    PlainUser& operator=(const PlainUser&) = delete;

    uid_t Id() const { return id_; }
    // The user's home folder, which holds its temporary folder "tmp" and its runtime folder "runtime"; empty when it
    // could not be made.
    const QString& Home() const { return home_; }
    QString File(const QString& name) const { return home_ + '/' + name; }
    // Makes the user the owner of what root made there.
    bool Give(const QString& path) const;
    // In a child process: becomes the user, with the environment of a session of its own (HOME, TMPDIR and
    // XDG_RUNTIME_DIR in its folder; none of the process's other XDG folders, nor its engine's lock folder). False
    // when the process could not become the user.
    bool BecomeInThisProcess() const;

private:
    uid_t id_ = 0;
    QString home_;
};
