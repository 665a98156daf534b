#pragma once

#include "model/CaseReadCopy.h"
#include "model/DatabaseAccount.h"
#include "model/MovedCase.h"
#include "platform/io/FileIdentity.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

class QTextCodec;

namespace Platform {
class CriticalSection;
} // namespace Platform

namespace Model {

class CaseFile;
class DatabaseModel;
class FireBirdDatabase;
class ThreadConnections;

// The case's life cycle: which file is the case, and how it became so or stopped being so. Create copies the template
// and builds the schema; Open decides whether a file is a case before anything writes to it, refuses it with the cause
// noted (GetOpenRefusal), and puts back what it changed when it fails; Close leaves the case at rest (read-only in the
// engine's mode, the file's permissions and links as they were). It owns the file's path, the link through which the
// engine reaches a path outside Latin-1, the engine's account, and whether each thread may connect (IsOpen). Open,
// Create and Close run under the case's lock on any one thread at a time (the GUI thread, or a pool thread for
// Create); IsOpen never waits for the lock, and every thread may ask the rest.
class CaseLifeCycle {
public:
    // Forgets the case's evidence tree and its wrappers: called where Open and Close let go of the case.
    using ForgetTree = std::function<void()>;
    CaseLifeCycle(DatabaseModel& model, Platform::CriticalSection& lock, ThreadConnections& connections, ForgetTree forgetTree);
    ~CaseLifeCycle();
    CaseLifeCycle(const CaseLifeCycle&) = delete;
    CaseLifeCycle& operator=(const CaseLifeCycle&) = delete;

    // Copies the template to a new file (never over an existing one) and builds the schema in it. Runs on a pool
    // thread and closes that thread's connection before it returns, so that the following Open may switch the file.
    bool Create(const QString& casePath, int productId);
    // Throws Utils::NonLatinSymbolsInPath when a path outside Latin-1 cannot be reached through a link. A file that
    // CheckCaseFile finds damaged or no case is refused (FailureWithoutEngineCode) before the engine attaches it.
    bool Open(const QString& casePath, int productId);
    // False when the case stays open because the close failed. A case file moved or replaced while it was open is
    // left as it is, and so is the file now at its path (MovedWhileOpen).
    bool Close();
    // Whether the last Close found the case's path leading to another file, or to none.
    bool MovedWhileOpen() const;
    // What that Close found of the case's file and its path; nothing when the path still led to the file.
    std::optional<MovedCase> LastMove() const;
    // Whether the path leads to the file that is the case, or was until its close: what follows a close (a discard, a
    // delete, a Save As) acts on that file alone, whatever the case's path leads to by then. False before the first
    // case, and after a failed open or create.
    bool IsCaseFileAt(const QString& path) const;
    // Never waits for the lock.
    bool IsOpen() const;
    QString GetDatabasePath() const;

    // After a failed Open, the engine's SQL code of the failure, or FailureWithoutEngineCode when the
    // engine reported none (a case without its version row, a path the engine cannot take), or ReadOnlyMediaCode
    // when the file could not be made writable because its file system or the file itself is read-only, or
    // PermissionFailureCode when the system refused this user a file or folder that the engine needs; never 0.
    int GetLastErrorCode() const;
    static constexpr int FailureWithoutEngineCode = -1;
    static constexpr int ReadOnlyMediaCode = -2;
    static constexpr int PermissionFailureCode = -3;
    // Why the last Open failed, as far as the program could tell; None after a successful Open.
    enum class OpenRefusal {
        None,
        // The path leads to no regular file: it is missing, a folder, a FIFO, a device, a socket or a loop of links.
        NotARegularFile,
        // The system refused this user the file, or a file or folder that the engine needs.
        NoPermission,
        // The path cannot be handed to the engine under the locale's character set.
        PathNotForEngine,
        // The file system or the file itself is read-only and the file cannot be made writable.
        ReadOnlyMedia,
        // Another process, of this user or another, holds the file open.
        InUse,
        // The engine takes the file for no database at all.
        NotADatabase,
        // The file holds nothing, or a database without the case's version.
        NotACaseFile,
        // The engine, or the look at the file before it, found the file damaged.
        Damaged,
        // The case holds database code that is not the format's own (a trigger, a procedure or view that the
        // program's scripts do not make): it was altered, and nothing of it may run.
        ForeignCode,
        // The file is a read-write database that its pages have not shown to be a case, which is read from a private
        // copy before anything writes to it, and the temporary folder has no room for that copy (GetCopyRoom).
        NoRoomForCopy,
        // Other users hold the names of this user's own folders for the engine's lock files or the links, and no
        // fresh one could be made.
        PrivateFolderTaken,
        // Any other failure; its line in the log names it.
        Other,
    };
    OpenRefusal GetOpenRefusal() const;
    // Where the last Open wanted to copy the file, and the room that the copy needed there.
    struct CopyRoom {
        QString folder;
        qint64 needed = 0;
    };
    CopyRoom GetCopyRoom() const;
    // A file's permissions as they were before the open added the owner's write permission.
    struct ModeToRestore {
        mode_t mode;
    };
    // Called between the open's judging of the file and its attach: where a test changes what the path leads to.
    void SetBeforeAttach(std::function<void()> step);
    // Called once the open has switched the file to read-write and attached it, before it reads it: where a test moves
    // the case.
    void SetAfterSwitch(std::function<void()> step);
    // How the open tells the room in the temporary folder for a copy; empty (the default) is the system's own look.
    void SetRoomCheck(CaseReadCopy::RoomCheck room);

    // Switches the file's read-only mode; needs every other attachment to the file closed.
    void SetReadOnlyMode(const QString& path, bool readOnly);
    void SetDriverFolder(const QString& folder);
    // The folder of the links through which paths outside Latin-1 are reached; empty (the default) means
    // the folder beside the executable.
    void SetLinksFolder(const QString& folder);

    // The calling thread's connection, opened on first use while the case is open.
    FireBirdDatabase& CurrentConnection();
    // Opens the calling thread's connection to the case's file; false, with the engine's code noted, when refused.
    bool OpenCurrentConnection();

    // Whether a Firebird status vector holds an error; fills its message and SQL code when it does.
    static bool GetStatusText(const intptr_t* status, QString& message, int& sqlCode, QTextCodec* codec = nullptr);
    // What an engine's refused attach says of its cause.
    static OpenRefusal RefusalOf(const intptr_t* status);

private:
    // What the judging of a file found, for its attach.
    struct Judgement {
        // Whether the engine keeps the file read-only (attaching it so writes nothing to it); nothing when the file's
        // header is not one that the page reader knows.
        std::optional<bool> readOnlyMode;
    };
    // Open's steps; false, or a throw, with the cause noted, when the case is refused.
    bool OpenAttaching(const QString& casePath, int productId);
    // Lets go of what the last open or create held.
    void ForgetLastCase(const QString& casePath);
    // Opens the file once (file_) and decides from its pages and permissions whether it may be attached; writes
    // nothing and attaches nothing. Nothing, with the cause noted, when it is refused.
    std::optional<Judgement> JudgeFile(const QString& casePath);
    // Attaches the judged file, and no other, reads what the open must know of it, and switches it to read-write.
    bool AttachJudgedFile(const Judgement& judgement, int productId);
    // Notes that the file cannot be made writable, errno telling why.
    void RefuseReadOnly();
    // Whether the engine's path still leads to the judged file; refuses the open, with a log line, when it does not.
    bool StillTheJudgedFile();
    // Reads a file that any attach would write to from a private copy first: false, or a throw, with the cause noted,
    // when the copy is refused, or cannot be made for a file whose pages did not show a case's tables. The file itself
    // is not attached.
    bool ReadCopyBeforeAttach();
    // After a failed open: closes what it attached, then puts back what it changed (the engine's mode, the file's
    // permissions, the link).
    void UndoFailedOpen();
    // After a failed open: switches the file back to read-only when the open switched it, where it lies now.
    void SwitchBackAfterFailedOpen();
    // At the close of a case whose path no longer leads to its file: switches the file to read-only where it was moved
    // to, and never touches the file now at the path.
    void SwitchMovedCase();
    // The path at which the engine reaches the opened file now: its own path while that still leads to it, else the
    // name it was moved to on its file system; empty when no name leads to it.
    QString WhereTheFileLies() const;
    // At the close of a case moved while open: where its file is now, in what state, and what lies at its path;
    // writes nothing.
    MovedCase DescribeMove() const;
    // Puts back the mode of the file to which Open added the write permission.
    void RestoreFileMode();
    // Attaches the open's file and detaches at once, with the mode switch item (to read-write) unless it is 0; false,
    // with the cause noted, when the engine refuses.
    bool AttachOnce(char switchItem);
    // Opens the calling thread's connection to the opening case; throws, with any damage noted as the cause, when the
    // engine refuses.
    void AttachCurrentThread();
    // Attaches a file that the engine keeps read-only without switching it, and reads what the open must know of it;
    // false, or a throw, with the cause noted, when it is refused. Nothing attached is left behind. inPlace: the
    // engine's path leads to the judged file itself, which must still be there once attached.
    bool ReadBeforeSwitch(bool inPlace);
    // The version of the case that Open attaches; a failure notes the cause it shows before it passes on.
    QString ReadVersionOfOpeningCase();
    // Whether the case that Open attaches holds no code but the format's own; refuses it, naming what it holds,
    // when it does not.
    bool HoldsOnlyTheFormatsCode(const QString& version);
    // Writes are synchronous in every case; only while the schema of a new, still empty case is
    // built are they not, which makes creating a case several times faster.
    void SetForcedWrites(const QString& path, bool forced);
    // Attaches with one switch item of the parameter block and detaches at once.
    void SwitchDatabaseMode(const QString& path, char item, bool on, const char* failure, const char* errorLine)
        __attribute__((format(printf, 6, 0)));
    // The same without a log line or exception: false, with the engine's message, when the engine refuses. Item 0
    // switches nothing: the file is attached as it is.
    bool TrySwitchDatabaseMode(const QString& path, char item, bool on, QString& message);
    bool CopyTemplate(const QString& casePath);
    // Builds the schema in the copied template at casePath_.
    bool BuildCase(int productId);
    // Removes the file and every link of a case whose creation failed.
    void DiscardCase();
    // False, with an error line, for a path that the engine could not convert under the current locale.
    static bool IsPathForEngine(const QString& path);
    bool CreateSchema(int productId);
    void FinishSchemaBuild();
    // Throws Utils::NonLatinSymbolsInPath when the link cannot be made.
    QString GetLinkPath(const QString& path);
    void RemoveLink(const QString& connectionPath);

    DatabaseModel& model_;
    Platform::CriticalSection& lock_;
    ThreadConnections& connections_;
    ForgetTree forgetTree_;
    DatabaseAccount account_;
    QString casePath_;
    bool linked_ = false;
    QString connectionPath_;
    QString linksFolder_;
    // While a case is open, each thread connects to it on first use. Read without the lock: the GUI thread asks it
    // while a worker holds the lock for long (the case's creation, an export's reads), and must not wait for it.
    std::atomic_bool caseOpen_ { false };
    // The file that Create made or Open judged: the only one that is attached, switched or made writable.
    std::unique_ptr<CaseFile> file_;
    std::function<void()> beforeAttach_;
    std::function<void()> afterSwitch_;
    CaseReadCopy::RoomCheck roomCheck_;
    CopyRoom copyRoom_;
    std::optional<MovedCase> lastMove_;
    // The identity of file_ once it is the case; kept after the close.
    std::optional<Platform::FileIdentity> caseFileIdentity_;
    // Whether Close has to switch the file back to read-only: Create or Open made it writable.
    bool madeWritable_ = false;
    // Whether the engine kept the file read-only before Open switched it: only then does a failed open switch it back.
    bool switchedWritable_ = false;
    // The mode of a file to which Open added the owner's write permission; Close puts it back.
    std::optional<ModeToRestore> modeToRestore_;
    // Whether the look at the file's pages found the case's tables by name before the engine attached it.
    bool caseTablesFound_ = false;
    // The last Open failed: Close switches the file back if it can, and is content if it cannot.
    bool openFailed_ = false;
    int lastErrorCode_ = 0;
    OpenRefusal openRefusal_ = OpenRefusal::None;
};

} // namespace Model
