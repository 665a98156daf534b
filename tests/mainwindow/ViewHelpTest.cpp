/*
 * Checks what the user gets from the Help entry: the edition's manual handed to the document
 * opener, or an information box and an error line in the log. A table of cases varies the manual's
 * name, the installed viewer and the opener's answer, and each case builds its own log, window,
 * opener and desktop folders so that nothing carries over. The opener and the folders go into the
 * view before the entry is triggered, since the results are read straight after the trigger. A
 * second test reads the first bytes of each edition's manual.
 */
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/DocumentOpener.h"
#include "resources/EditionResources.h"
#include "tests/mainwindow/BoxWatch.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"
#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace {

// Stands in for the real opener. It notes the path before it gives its fixed answer, so a refused
// open is on record too.
class FakeOpener : public IDocumentOpener {
public:
    explicit FakeOpener(bool opens)
        : opens_(opens)
    {
    }
    bool Open(const QString& path) override
    {
        opened << path;
        return opens_;
    }
    QStringList opened;

private:
    bool opens_;
};

// Desktop folders with one PDF viewer, or with none.
class Desktop {
public:
    // The applications folder is made in both cases, so they differ by the entry file alone. A
    // constructor cannot hold the ASSERT macros, hence EXPECT.
    explicit Desktop(bool withViewer)
    {
        EXPECT_TRUE(QDir().mkpath(data_.Path() + "/applications"));
        if (withViewer) {
            QFile entry(data_.Path() + "/applications/reader.desktop");
            EXPECT_TRUE(entry.open(QIODevice::WriteOnly));
            entry.write("[Desktop Entry]\nType=Application\nName=Reader\nExec=reader %f\nMimeType=application/pdf;\n");
        }
    }
    ModelViewController::XdgFolders Folders() const { return { { config_.Path() }, { data_.Path() } }; }

private:
    TempFolder config_;
    TempFolder data_;
};

// Changes the manual's name and inherits the rest, constructors included, so the window's factory
// can make either view from the same arguments.
class MissingManualView : public TestView {
public:
    using TestView::TestView;
    std::u16string GetManualFileName() override { return u"No such manual.pdf"; }
};

const char ErrorLine[] = "Error openning the Help File. Result = ";
const char NoApplication[] = "The user manual \"Velmora Korvath manual.pdf\" cannot be opened: no application that opens "
                             "PDF files is installed. Please install a PDF viewer and try again.";

// One row of the table. A result of -1 expects the manual to open; on a failing row a null text
// means that only a fragment of the box's wording is compared.
struct HelpCase {
    const char* name;
    bool missingManual;
    bool withViewer;
    bool opens;
    int result;
    const char* text;
};

TEST(ViewHelpTest, TheManualOpensThroughTheOpenerOrABoxSaysWhyNot)
{
    const char* base = "The user manual \"Velmora Korvath manual.pdf\" cannot be opened. The file may be missing or "
                       "damaged.";
    // In the "no application" row the opener would agree to open, so the result 31 has to come
    // from the missing viewer.
    const HelpCase cases[] = {
        { "opened", false, true, true, -1, nullptr },
        { "opener failed", false, true, false, 0, base },
        { "no application", false, false, true, 31, NoApplication },
        { "missing manual", true, true, true, 2, nullptr },
    };
    const QString manual = QString::fromStdString(Utilities::Common::GetModuleFolder()) + "/Help/Velmora Korvath manual.pdf";
    ASSERT_TRUE(QFile::exists(manual)) << "the build lays out the manuals";
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    for (const HelpCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TestLog log(std::string("help-") + testCase.name);
        ViewWindow window(0, [&](Ui::VelmoraKRClass* form, VelmoraKR* parent) -> std::shared_ptr<TestView> {
            if (testCase.missingManual)
                return std::make_shared<MissingManualView>(form, parent, 0);
            return std::make_shared<TestView>(form, parent, 0);
        });
        auto opener = std::make_shared<FakeOpener>(testCase.opens);
        const Desktop desktop(testCase.withViewer);
        window.View().SetDocumentOpener(opener);
        window.View().SetXdgFolders(desktop.Folders());
        BoxWatch watch;
        // F1 is the Help entry's shortcut; the entry is the Help menu's first.
        window.Form().pushButtonHelp->menu()->actions().constFirst()->trigger();
        EXPECT_EQ(log.Count("ModelViewController::MVC_View::slotShowHelp [BEGIN]"), 1u);
        if (testCase.result < 0) {
            EXPECT_EQ(opener->opened, QStringList { manual });
            EXPECT_EQ(watch.boxes, 0);
            EXPECT_EQ(log.CountLinesWith(ErrorLine), 0u);
            continue;
        }
        // For the "no application" row this is the line that ends in "Result = 31".
        EXPECT_EQ(log.Count(ErrorLine + std::to_string(testCase.result)), 1u);
        EXPECT_EQ(log.CountLinesWith("Last Error = "), 1u);
        ASSERT_EQ(watch.boxes, 1);
        EXPECT_EQ(watch.icon, QMessageBox::Information);
        EXPECT_EQ(watch.title, "Open Help");
        EXPECT_EQ(watch.parent, &window.Window());
        if (testCase.text) {
            EXPECT_EQ(watch.text, testCase.text);
        } else {
            EXPECT_TRUE(watch.text.contains("may be missing or damaged")) << watch.text.toStdString();
        }
    }
}

TEST(ViewHelpTest, EveryEditionHasItsManualBesideTheProgram)
{
    const QString folder = QString::fromStdString(Utilities::Common::GetModuleFolder()) + "/Help/";
    for (const char* name : { "Velmora Korvath manual.pdf", "Quenfel Vazud Manual.pdf", "Talvik Vazud Manual.pdf" }) {
        QFile manual(folder + name);
        ASSERT_TRUE(manual.open(QIODevice::ReadOnly)) << name;
        // Five bytes are enough for the PDF signature; an empty or shorter file yields fewer and
        // fails the comparison.
        EXPECT_TRUE(manual.read(5) == "%PDF-") << name;
    }
}

} // namespace
