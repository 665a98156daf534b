// The KRBOX controller's wait for a flash drive: which disk ends it, a listing that fails, the waiting box that
// ends it, and the events that go on meanwhile; over scripted listings and over the memory-card device on sysfs
// fixture trees.

#include "mvc/MVC_Controller_KRBOX.h"
#include "tests/autodetect/SysfsFixture.h"
#include "tests/mvc/support/EditionControllerFixture.h"
#include "tests/mvc/support/ScriptedDrives.h"
#include "widgets/CustomMessageBox.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

using Disk::Types::FixedMedia;
using Disk::Types::RemovableMedia;
using ModelViewController::MVC_Controller_KRBOX;

// The examiner closes the box after that long when no drive ended the wait before.
constexpr int CloseAfterMs = 300;

class KrboxDriveWaitTest : public EditionControllerFixture {
protected:
    void SetUp() override
    {
        EditionControllerFixture::SetUp();
        krbox_ = &MakeEdition<MVC_Controller_KRBOX>();
    }

    struct Outcome {
        QString drive;
        // Whether the box was still open when the wait returned.
        bool boxOpen;
    };

    // Waits as the view does, with a shown box that the examiner closes after closeAfterMs.
    Outcome Wait(int closeAfterMs = CloseAfterMs)
    {
        auto box = std::make_shared<CustomMessageBox>(
            QMessageBox::Information, QStringLiteral("Waiting"), QStringLiteral("Save"), QMessageBox::Cancel);
        box->show();
        QTimer::singleShot(closeAfterMs, box.get(), [shown = box.get()] { shown->reject(); });
        QFileInfo drive;
        krbox_->slotWaitFlashDrive(box, drive);
        return { drive.filePath(), box->isVisible() };
    }

    long CountLogged(const std::string& line) const
    {
        const std::vector<std::string> log = LogMessages();
        return std::count(log.begin(), log.end(), line);
    }

    MVC_Controller_KRBOX* krbox_ = nullptr;
};

TEST_F(KrboxDriveWaitTest, OnlyAMountedRemovableMediaDiskEndsTheWait)
{
    ScriptedDrives drives;
    const QString stick = QStringLiteral("/media/examiner/STICK");
    struct Row {
        const char* name;
        std::vector<Disk::Types::RemovableDeviceInfo> disks;
        QString drive;
    };
    const Row rows[] = {
        { "no disk", {}, QString() },
        { "a fixed disk", { ScriptedDrives::Listed(FixedMedia, QStringLiteral("/media/examiner/HDD")) }, QString() },
        { "a removable disk without a mounted volume", { ScriptedDrives::Listed(RemovableMedia, QString()) }, QString() },
        { "a mounted flash drive", { ScriptedDrives::Listed(RemovableMedia, stick) }, stick },
        { "the first that qualifies",
            { ScriptedDrives::Listed(FixedMedia, QStringLiteral("/media/examiner/HDD")),
                ScriptedDrives::Listed(RemovableMedia, QString()), ScriptedDrives::Listed(RemovableMedia, stick),
                ScriptedDrives::Listed(RemovableMedia, QStringLiteral("/media/examiner/OTHER")) },
            stick },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        drives.Report(row.disks);
        const int listingsBefore = drives.Listings();
        const Outcome outcome = Wait();
        EXPECT_EQ(outcome.drive, row.drive);
        // A wait that a drive ended ends before the examiner closes the box; the others only then, having looked again
        // and again.
        EXPECT_EQ(outcome.boxOpen, !row.drive.isEmpty());
        if (row.drive.isEmpty()) {
            EXPECT_GE(drives.Listings() - listingsBefore, 3);
        }
    }
}

TEST_F(KrboxDriveWaitTest, AListingThatFailsIsLoggedAndTheWaitGoesOn)
{
    ScriptedDrives drives;
    drives.Fail(2, "Can't get drive geometry");
    drives.Report({ ScriptedDrives::Listed(RemovableMedia, QStringLiteral("/media/examiner/STICK")) });
    const Outcome outcome = Wait(30000);
    EXPECT_EQ(outcome.drive, QStringLiteral("/media/examiner/STICK"));
    EXPECT_EQ(drives.Listings(), 3);
    EXPECT_EQ(CountLogged("Runtime error (Possibly slow device) - Can't get drive geometry"), 2);
}

// The box's close reaches the wait's thread at its next pass; the GUI thread's events go on meanwhile. The passes
// keep their default pause: the wait does not keep a processor busy.
TEST_F(KrboxDriveWaitTest, ClosingTheBoxEndsTheWaitWithinOnePassAndQueuedCallsRunMeanwhile)
{
    const std::chrono::milliseconds pause = MVC_Controller_KRBOX::DriveScan().pause;
    const int pauseMs = static_cast<int>(pause.count());
    ASSERT_EQ(pauseMs, 250);
    ScriptedDrives drives { pause };
    bool waiting = false;
    bool ranDuringTheWait = false;
    QMetaObject::invokeMethod(
        krbox_, [&] { ranDuringTheWait = waiting; }, Qt::QueuedConnection);
    QElapsedTimer sinceClose;
    auto box = std::make_shared<CustomMessageBox>(
        QMessageBox::Information, QStringLiteral("Waiting"), QStringLiteral("Save"), QMessageBox::Cancel);
    box->show();
    QTimer::singleShot(pauseMs + 100, box.get(), [&] {
        sinceClose.start();
        box->reject();
    });
    QFileInfo drive;
    waiting = true;
    krbox_->slotWaitFlashDrive(box, drive);
    waiting = false;
    ASSERT_TRUE(sinceClose.isValid());
    // One pass and the thread's end; the machine may be busy.
    EXPECT_LT(sinceClose.elapsed(), pauseMs + 750);
    EXPECT_TRUE(ranDuringTheWait);
    EXPECT_TRUE(drive.filePath().isEmpty());
    EXPECT_LE(drives.Listings(), 3);
}

// The memory-card device over sysfs trees: a USB hard disk reports fixed media, a flash drive removable media.
TEST_F(KrboxDriveWaitTest, OnFixtureTreesAMountedUsbHardDiskNeverEndsTheWaitAndAFlashDriveDoes)
{
    TempFolder trees;
    struct Row {
        const char* name;
        bool removable;
        QString drive;
    };
    const Row rows[] = {
        { "USB hard disk", false, QString() },
        { "flash drive", true, QStringLiteral("/media/examiner/KINGSTON") },
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SysfsFixture fixture(trees.FileUtf8(QString::number(++number)));
        FixtureDisk disk;
        disk.name = "sdb";
        disk.vendor = "Vendor";
        disk.model = row.removable ? "DataTraveler" : "Portable HDD";
        disk.removable = row.removable;
        disk.usb = true;
        disk.sectors = 4096;
        disk.partitionSectors = { 4032 };
        fixture.AddDisk(disk);
        fixture.Mount(8, 17, "/dev/sdb1", row.removable ? "/media/examiner/KINGSTON" : "/media/examiner/HDD");
        MVC_Controller_KRBOX::SetDriveScan({ [&fixture] {
                                                return MemoryCardPhysical::Device::MemoryCardDevice(
                                                    MemoryCardPhysical::Device::SelectAllDisks, fixture.Environment());
                                            },
            std::chrono::milliseconds(20) });
        const Outcome outcome = Wait();
        MVC_Controller_KRBOX::SetDriveScan({});
        EXPECT_EQ(outcome.drive, row.drive);
    }
}

} // namespace
