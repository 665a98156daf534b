/*
 * Stands in for the real map in tests: the fake backends answer from a script and record what they
 * are asked. FakeMapBackends installs a factory whose backends share one State with it, so a
 * change to the script shows at the next call. Each backend writes to its own record and adds its
 * calls to the common list.
 */
#include "tests/support/FakeMapBackend.h"

#include <stdexcept>

struct FakeMapBackends::State {
    FakeMapScript script;
    // A deque keeps each record where it is while more are added.
    std::deque<FakeMapRecord> records;
    std::vector<std::string> allCalls;
};

namespace {

class FakeMapBackend : public MapBackend {
public:
    // Adds this backend's record and keeps a reference to it; state_ is declared before record_
    // and so is set first.
    explicit FakeMapBackend(std::shared_ptr<FakeMapBackends::State> state)
        : state_(std::move(state))
        , record_(state_->records.emplace_back())
    {
    }

    ~FakeMapBackend() override
    {
        // The QPointer is null if the widget has already been deleted, for example by its parent,
        // and deleting null does nothing.
        delete record_.widget.data();
        record_.destroyed = true;
    }

    bool IsInstalled() override
    {
        Record("IsInstalled");
        return Script().installed;
    }

    bool IsRunningElsewhere() override
    {
        Record("IsRunningElsewhere");
        return Script().runningElsewhere;
    }

    bool Create() override
    {
        Record("Create");
        if (Script().failingCreations.empty())
            return true;
        // Each failing try uses up one entry, whichever backend makes it.
        const auto failure = Script().failingCreations.front();
        Script().failingCreations.pop_front();
        if (failure == FakeMapScript::CreateFailure::Throw)
            throw MapBackendError(Script().errorMessage);
        return false;
    }

    QWidget* Widget() override
    {
        Record("Widget");
        if (!Script().withWidget)
            return nullptr;
        // Later calls return the same widget; a new one is made only if the first has been deleted
        // meanwhile.
        if (!record_.widget) {
            record_.widget = new QWidget;
            record_.widget->setObjectName("fakeMap");
        }
        return record_.widget;
    }

    bool IsReady() override
    {
        Record("IsReady");
        // With notReadyPolls at 2 the first two calls answer false and the third true. A negative
        // value stops the test before polls_ is counted.
        return Script().notReadyPolls >= 0 && polls_++ >= Script().notReadyPolls;
    }

    bool LoadKml(const QString& kml) override
    {
        Record("LoadKml");
        record_.documents.push_back(kml);
        switch (Script().documentAnswer) {
        case FakeMapScript::DocumentAnswer::Loaded:
            return true;
        case FakeMapScript::DocumentAnswer::Refused:
            return false;
        case FakeMapScript::DocumentAnswer::BackendError:
            throw MapBackendError(Script().errorMessage);
        case FakeMapScript::DocumentAnswer::OtherError:
            break;
        }
        // Reached for OtherError, to throw something other than a MapBackendError.
        throw std::logic_error("not a map error");
    }

    void Resize(int width, int height) override
    {
        Record("Resize");
        record_.sizes.emplace_back(width, height);
    }

    void Close() override { Record("Close"); }

private:
    FakeMapScript& Script() { return state_->script; }

    void Record(const char* call)
    {
        record_.calls.emplace_back(call);
        state_->allCalls.emplace_back(call);
    }

    std::shared_ptr<FakeMapBackends::State> state_;
    FakeMapRecord& record_;
    int polls_ = 0;
};

} // namespace

// The factory captures the shared state rather than this object, so a backend that outlives it can
// still read the script and write its record.
FakeMapBackends::FakeMapBackends()
    : state_(std::make_shared<State>())
    , factory_([state = state_]() -> std::unique_ptr<MapBackend> { return std::make_unique<FakeMapBackend>(state); })
{
}

FakeMapBackends::~FakeMapBackends() = default;

FakeMapScript& FakeMapBackends::Script()
{
    return state_->script;
}

size_t FakeMapBackends::Count() const
{
    return state_->records.size();
}

// The reference stays valid as more backends are made and shows their later calls; an index out of
// range throws std::out_of_range.
const FakeMapRecord& FakeMapBackends::Backend(size_t index) const
{
    return state_->records.at(index);
}

std::vector<std::string> FakeMapBackends::AllCalls() const
{
    return state_->allCalls;
}
