#pragma once

#include "widgets/MapBackend.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <deque>
#include <memory>
#include <string>
#include <vector>

// What every fake map backend answers. Tests change it at any time; each backend reads it at each call.
struct FakeMapScript {
    enum class CreateFailure { FailureCode, Throw };
    enum class DocumentAnswer { Loaded, Refused, BackendError, OtherError };

    bool installed = true;
    bool runningElsewhere = false;
    // The next creation tries that fail, in order, across all backends; every other try succeeds.
    std::deque<CreateFailure> failingCreations;
    bool withWidget = true;
    // How many times a new backend answers that it is not ready before it is; -1: never ready.
    int notReadyPolls = 0;
    DocumentAnswer documentAnswer = DocumentAnswer::Loaded;
    // The message of every MapBackendError the fakes throw.
    std::string errorMessage = "The fake map failed";
};

// What one fake backend was asked, unchanged.
struct FakeMapRecord {
    // "IsInstalled", "IsRunningElsewhere", "Create", "Widget", "IsReady", "LoadKml", "Resize", "Close", in order.
    std::vector<std::string> calls;
    std::vector<QString> documents;
    std::vector<QSize> sizes;
    // The widget the backend handed out, until the backend deletes it.
    QPointer<QWidget> widget;
    bool destroyed = false;
};

// Installs a factory of fake backends for its scope (and puts the previous factory back), with one script for
// all of them and a record of each backend made, in the order they were made.
class FakeMapBackends {
public:
    FakeMapBackends();
    ~FakeMapBackends();
    FakeMapBackends(const FakeMapBackends&) = delete;
    FakeMapBackends& operator=(const FakeMapBackends&) = delete;

    FakeMapScript& Script();
    size_t Count() const;
    const FakeMapRecord& Backend(size_t index) const;
    // Every call to every backend, in order.
    std::vector<std::string> AllCalls() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    ScopedMapBackendFactory factory_;
};
