/*
 * Drives the map view through fake backends that follow a script and record the calls they get.
 * The first LoadKML asks for a backend, checks that the program is installed and not running
 * elsewhere, creates the map in up to three tries, embeds and sizes its widget, polls until it is
 * ready and hands over the document. Later loads go straight to the document if that worked and
 * start again with a new backend if it did not. The tests compare the recorded calls, the log
 * lines and the error label, so the order of these steps is part of what they fix.
 */
#include "widgets/GoogleMapsView.h"
#include "tests/support/FakeMapBackend.h"
#include "tests/support/TestLog.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/MapBackend.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using CreateFailure = FakeMapScript::CreateFailure;
using DocumentAnswer = FakeMapScript::DocumentAnswer;
using Calls = std::vector<std::string>;

// Where the tests below compare the whole log of a load that got no map, this line comes last,
// after the ones that give the cause.
const std::string NotInitialised = "The map is not initialised";

// Compares whole strings. The records hold bare call names, with sizes and documents kept in lists
// of their own, so "Resize" matches whatever the size was.
size_t CountOf(const Calls& calls, const std::string& call)
{
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

// A view over the fake backends whose readiness wait only records how long it would have slept.
class GoogleMapsViewTest : public ::testing::Test {
protected:
    GoogleMapsViewTest() { MakeView(); }

    void MakeView()
    {
        view = std::make_unique<GoogleMapsView>();
        // Stands in for the real pause between readiness polls, so a test that waits five times
        // 500 ms does not take 2.5 seconds.
        view->SetReadyWait([this](std::chrono::milliseconds interval) { waits.push_back(interval); });
    }

    QLabel* Label() const { return view->findChild<QLabel*>("errorLabel"); }
    // Many tests do not show the view, and isVisible() is false for a child of a window that is
    // not shown. isHidden() tells whether the label itself was hidden, whatever its parent's
    // state.
    bool LabelShown() const { return !Label()->isHidden(); }
    std::vector<QWidget*> MapsInView() const
    {
        const auto maps = view->findChildren<QWidget*>("fakeMap");
        return std::vector<QWidget*>(maps.begin(), maps.end());
    }
    // The widget must still exist, be a child of the view and have a place in its layout; indexOf
    // gives -1 for a widget the layout does not hold.
    bool Embedded(const FakeMapRecord& record) const
    {
        return record.widget && record.widget->parentWidget() == view.get() && view->layout()->indexOf(record.widget) >= 0;
    }

    // Members are destroyed in reverse order, so the view goes first and closes its map while the
    // fakes and the log are still there to record it. Keep view last.
    TestLog log { "GoogleMapsViewTest" };
    FakeMapBackends fakes;
    std::vector<std::chrono::milliseconds> waits;
    std::unique_ptr<GoogleMapsView> view;
};

// Uses no fixture, because the fixture's FakeMapBackends would install a factory.
TEST(GoogleMapsViewWithoutFactoryTest, EveryLoadShowsTheNotInstalledLabel)
{
    TestLog log("GoogleMapsViewWithoutFactoryTest");
    GoogleMapsView view;
    QLabel* label = view.findChild<QLabel*>("errorLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isHidden());
    for (int load = 0; load < 2; ++load) {
        // Hidden again before each load, so that the second load has to show the label itself.
        label->hide();
        view.LoadKML("<kml/>");
        EXPECT_FALSE(label->isHidden());
        EXPECT_EQ(label->text(), "View.Error.GoogleEarthNotInstalled");
    }
    EXPECT_EQ(log.Lines(),
        (Calls { "Google Earth is not installed", NotInitialised, "Google Earth is not installed", NotInitialised }));
}

TEST_F(GoogleMapsViewTest, NoBackendIsMadeBeforeTheFirstLoad)
{
    view->show();
    view->resize(300, 200);
    EXPECT_EQ(fakes.Count(), 0u);
    EXPECT_TRUE(fakes.AllCalls().empty());
}

TEST_F(GoogleMapsViewTest, NotInstalledShowsTheLabelOnEveryLoadAndNeverCreates)
{
    fakes.Script().installed = false;
    for (int load = 0; load < 2; ++load) {
        Label()->hide();
        view->LoadKML("<kml/>");
        EXPECT_TRUE(LabelShown());
        EXPECT_EQ(Label()->text(), "View.Error.GoogleEarthNotInstalled");
    }
    // A backend that fails the check is not kept: each load asks for a new one, which also lets a
    // program installed in the meantime be found.
    EXPECT_EQ(fakes.Count(), 2u);
    EXPECT_EQ(CountOf(fakes.AllCalls(), "Create"), 0u);
    EXPECT_EQ(log.Count("Google Earth is not installed"), 2u);
}

TEST_F(GoogleMapsViewTest, RunningElsewhereWarnsOnEveryLoadAndNeverCreates)
{
    fakes.Script().runningElsewhere = true;
    std::vector<QString> warnings;
    // The handler gets the dialog instead of it being run, and its return value serves as the
    // user's answer. ASSERT macros return without a value and cannot be used in a lambda that
    // returns int, hence the explicit check for null.
    ScopedModalHandler answer([&](QDialog& dialog) {
        auto* box = qobject_cast<CustomMessageBox*>(&dialog);
        EXPECT_NE(box, nullptr);
        if (!box)
            return int(QDialog::Rejected);
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->parentWidget(), view.get());
        warnings.push_back(box->windowTitle() + " / " + box->text());
        return int(QMessageBox::Ok);
    });
    view->LoadKML("<kml/>");
    view->LoadKML("<kml/>");
    const QString expected = "View.Error.GoogleEarthRunning.Title / View.Error.GoogleEarthRunning.Text";
    EXPECT_EQ(warnings, (std::vector<QString> { expected, expected }));
    EXPECT_EQ(CountOf(fakes.AllCalls(), "Create"), 0u);
    EXPECT_EQ(log.Count("Google Earth is running"), 2u);
    // This failure is reported by the message box alone, not by the label as well.
    EXPECT_FALSE(LabelShown());
}

TEST_F(GoogleMapsViewTest, CreationFailingThreeTimesShowsTheUnknownErrorAndClosesTheBackend)
{
    // One entry for each Create call, in order. A throw adds "Create instance failed" to the log
    // and a failure code adds nothing, so this mix gives that line once for three failed tries.
    fakes.Script().failingCreations = { CreateFailure::Throw, CreateFailure::FailureCode, CreateFailure::FailureCode };
    view->LoadKML("<kml/>");
    EXPECT_EQ(log.Lines(),
        (Calls { "Create instance failed", "Google Earth Could not be initialized", "Initialize failed",
            "Google Earth Could not be initialized", NotInitialised }));
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(Label()->text(), "View.Error.GoogleEarthUnknownError");
    // All three tries go to the same backend, which is closed after the last one. Its record
    // outlives it and can still be read here.
    ASSERT_EQ(fakes.Count(), 1u);
    EXPECT_EQ(fakes.Backend(0).calls, (Calls { "IsInstalled", "IsRunningElsewhere", "Create", "Create", "Create", "Close" }));
    EXPECT_TRUE(fakes.Backend(0).destroyed);
}

TEST_F(GoogleMapsViewTest, CreationSucceedingOnTheThirdTryEmbedsTheMap)
{
    // Two entries for three tries: the third finds no failure left and succeeds.
    fakes.Script().failingCreations = { CreateFailure::FailureCode, CreateFailure::Throw };
    // The label is put up first, so that the check below shows that a successful load takes it
    // down.
    Label()->show();
    view->resize(320, 240);
    view->LoadKML("<kml/>");
    ASSERT_EQ(fakes.Count(), 1u);
    const FakeMapRecord& backend = fakes.Backend(0);
    // The widget is embedded and sized before the first readiness poll, and the document goes out
    // after the map has reported ready.
    EXPECT_EQ(backend.calls,
        (Calls { "IsInstalled", "IsRunningElsewhere", "Create", "Create", "Create", "Widget", "Resize", "IsReady", "LoadKml" }));
    EXPECT_EQ(backend.sizes, (std::vector<QSize> { QSize(320, 240) }));
    EXPECT_TRUE(Embedded(backend));
    EXPECT_FALSE(LabelShown());
    EXPECT_EQ(log.Lines(), Calls { "Create instance failed" });
}

TEST_F(GoogleMapsViewTest, MapNeverReadyIsPolledFiveTimesThenClosedAndTheNextLoadStartsAgain)
{
    // With -1 the fake does not become ready at all, so the view has to give up by itself.
    fakes.Script().notReadyPolls = -1;
    view->LoadKML("<kml/>");
    EXPECT_EQ(CountOf(fakes.Backend(0).calls, "IsReady"), 5u);
    // There is a wait after each failed poll, the last included: five polls, five waits, 2.5
    // seconds in real use.
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(5, std::chrono::milliseconds(500)));
    EXPECT_EQ(log.Lines(),
        (Calls { "Google Earth was not initialized", "Initialize failed", "Google Earth was not initialized", NotInitialised }));
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(Label()->text(), "View.Error.GoogleEarthUnknownError");
    // The half-made map is gone with its widget, so that a retry never leaves one behind.
    EXPECT_EQ(fakes.Backend(0).calls.back(), "Close");
    EXPECT_TRUE(fakes.Backend(0).destroyed);
    EXPECT_TRUE(MapsInView().empty());

    // Two polls without success stay within the five allowed, so this load succeeds with a second
    // backend.
    fakes.Script().notReadyPolls = 2;
    view->LoadKML("<kml>again</kml>");
    ASSERT_EQ(fakes.Count(), 2u);
    EXPECT_TRUE(Embedded(fakes.Backend(1)));
    EXPECT_EQ(MapsInView().size(), 1u);
    EXPECT_FALSE(LabelShown());
    EXPECT_EQ(fakes.Backend(1).documents, std::vector<QString> { "<kml>again</kml>" });
}

TEST_F(GoogleMapsViewTest, MapWithoutWidgetLogsTheFailureShowsNothingAndIsClosed)
{
    fakes.Script().withWidget = false;
    view->LoadKML("<kml/>");
    EXPECT_EQ(log.Lines(), (Calls { "The map has no window", NotInitialised }));
    // Unlike a failed creation or a map that does not become ready, a missing widget is reported
    // in the log alone.
    EXPECT_FALSE(LabelShown());
    EXPECT_EQ(fakes.Backend(0).calls.back(), "Close");
    EXPECT_EQ(CountOf(fakes.Backend(0).calls, "LoadKml"), 0u);
}

TEST_F(GoogleMapsViewTest, CreationThrowingOnEveryTryFailsAsAFailureCodeDoes)
{
    // With three throws the log has "Create instance failed" three times; from there on the lines
    // are the same as for failure codes.
    fakes.Script().failingCreations = { CreateFailure::Throw, CreateFailure::Throw, CreateFailure::Throw };
    view->LoadKML("<kml/>");
    EXPECT_EQ(log.Lines(),
        (Calls { "Create instance failed", "Create instance failed", "Create instance failed",
            "Google Earth Could not be initialized", "Initialize failed", "Google Earth Could not be initialized",
            NotInitialised }));
    EXPECT_EQ(Label()->text(), "View.Error.GoogleEarthUnknownError");
    EXPECT_EQ(fakes.Backend(0).calls.back(), "Close");
}

TEST_F(GoogleMapsViewTest, LaterLoadsReuseTheMapAndHandOnEveryDocumentUnchanged)
{
    const QString first = "<kml><Document><name>Årstid ✓ \"quoted\" &amp;</name></Document></kml>";
    // The view does not parse or check what it is given, so even this must arrive as it is.
    const QString second = "not even XML <<";
    view->LoadKML(first);
    view->LoadKML(second);
    ASSERT_EQ(fakes.Count(), 1u);
    EXPECT_EQ(CountOf(fakes.Backend(0).calls, "Create"), 1u);
    EXPECT_EQ(CountOf(fakes.Backend(0).calls, "IsInstalled"), 1u);
    EXPECT_EQ(fakes.Backend(0).documents, (std::vector<QString> { first, second }));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GoogleMapsViewTest, ResizeReachesTheMapOnlyOnceItIsEmbedded)
{
    view->show();
    view->resize(200, 100);
    fakes.Script().installed = false;
    view->LoadKML("<kml/>");
    // The failed load left no map behind, so this resize has nowhere to go.
    view->resize(210, 110);
    fakes.Script().installed = true;
    // Read from the view just before the load instead of assuming 210 x 110, since a shown window
    // may not have exactly the size asked for.
    const QSize sizeAtEmbedding = view->size();
    view->LoadKML("<kml/>");
    view->resize(400, 300);
    ASSERT_EQ(fakes.Count(), 2u);
    EXPECT_EQ(CountOf(fakes.Backend(0).calls, "Resize"), 0u);
    // Stops the test here if there are no sizes, because front() and back() need at least one.
    ASSERT_FALSE(fakes.Backend(1).sizes.empty());
    EXPECT_EQ(fakes.Backend(1).sizes.front(), sizeAtEmbedding);
    EXPECT_EQ(fakes.Backend(1).sizes.back(), QSize(400, 300));
}

TEST_F(GoogleMapsViewTest, RefusedOrFailedDocumentsAreLoggedAndNothingIsShown)
{
    struct Case {
        DocumentAnswer answer;
        std::string logged;
    };
    // A refusal and an unknown error each give a fixed line, while an error raised by the backend
    // is logged with its own text.
    const Case cases[] = {
        { DocumentAnswer::Refused, "KML was not loaded" },
        { DocumentAnswer::BackendError, "The fake map failed" },
        { DocumentAnswer::OtherError, "Could not load KML" },
    };
    // Embeds the map while documents are still accepted, so the cases below fail at the document
    // and not at creation.
    view->LoadKML("<kml/>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        fakes.Script().documentAnswer = c.answer;
        // The log grows over the whole test, so each case compares just the lines added after this
        // point.
        const size_t before = log.Lines().size();
        view->LoadKML("<kml/>");
        const Calls lines = log.Lines();
        EXPECT_EQ(Calls(lines.begin() + before, lines.end()), Calls { c.logged });
        EXPECT_FALSE(LabelShown());
        // A document that fails does not cost the view its map; the next case uses the same one.
        EXPECT_TRUE(Embedded(fakes.Backend(0)));
    }
}

TEST_F(GoogleMapsViewTest, DestroyingTheViewClosesTheMap)
{
    view->LoadKML("<kml/>");
    view.reset();
    EXPECT_EQ(fakes.Backend(0).calls.back(), "Close");
    EXPECT_TRUE(fakes.Backend(0).destroyed);
    // The pointer in the record is cleared when the widget is deleted, so null means that the
    // widget went with the view.
    EXPECT_TRUE(fakes.Backend(0).widget.isNull());
}

TEST(MapBackendFactoryTest, ScopedFactoryPutsThePreviousOneBack)
{
    // With no fakes in place, the default factory's backend reports that nothing is installed.
    // That tells it apart from the fakes, which report an installed program unless scripted
    // otherwise.
    EXPECT_FALSE(CreateMapBackend()->IsInstalled());
    {
        FakeMapBackends outer;
        {
            FakeMapBackends inner;
            CreateMapBackend();
            EXPECT_EQ(inner.Count(), 1u);
        }
        EXPECT_TRUE(CreateMapBackend()->IsInstalled());
        // Just the call made after the inner scope counts here; the one inside it went to inner
        // alone.
        EXPECT_EQ(outer.Count(), 1u);
    }
    EXPECT_FALSE(CreateMapBackend()->IsInstalled());
}

} // namespace
