#pragma once

#include "mvc/Update.h"
#include "tests/mvc/update/UpdateServerSide.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>

#include <atomic>
#include <functional>
#include <memory>

// How many replies the dialog has handled: counted after the dialog's own slot, on every network access
// manager it makes.
class HandledReplies : public QObject {
public:
    explicit HandledReplies(Update& dialog);
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QNetworkAccessManager* manager);
    int count_ = 0;
};

// A dialog against the local HTTPS server, with the test's CA, application folder and signing key.
class UpdateFixture : public ::testing::Test, protected UpdateServerSide {
protected:
    static const QString DefaultId;
    static const QString Version;

    void SetUp() override;
    void TearDown() override;

    QString ApplicationFolder() const { return folder_.File(QStringLiteral("application")); }
    QString Temporary() const { return folder_.File(QStringLiteral("temporary")); }
    // A folder outside everything the dialog owns, for entries that try to reach out.
    QString Outside() const { return folder_.File(QStringLiteral("outside")); }
    // The private folder the dialog made, empty while there is none.
    QString WorkFolder() const;

    void WriteUpdateIni(const QString& text) const;

    Update& Start(const QString& id = DefaultId, std::function<void(const std::atomic<bool>&)> step = {});
    QString Status() const;
    bool WaitForStatus(const QString& status) const;
    bool WaitForReplies(int count) const;
    bool WaitForRequests(int count) const;

    TempFolder folder_;
    // The CA file the dialog is given beside the system's.
    QString authorityFile_;
    TestLog log_ { "UpdateTest" };
    std::unique_ptr<Update> dialog_;
    std::unique_ptr<HandledReplies> replies_;
};
