/*
 * Checks how the windows of the QFP and TK editions differ from each other and from the base view:
 * their menus, the controls they switch, the logs folder, the encodings, the style sheets and how
 * well texts and pictures show on a pale ground. The two editions have different window classes,
 * so Open wraps either one in an EditionWindow, a set of functions that all reach the same window,
 * and one table-driven loop can check both. The colour checks draw icons and widgets into images,
 * reduce these to a mean lightness or a contrast ratio and compare that with a threshold.
 */
#include "controls/MainTreeItem.h"
#include "controls/MainTreeItemStyle.h"
#include "controls/MainTreeView.h"
#include "controls/MainTreeWidget.h"
#include "platform/utils/QtText.h"
#include "tests/mainwindow/EditionViewWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/widgets/GridSources.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/MessageBoxWithCheck.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// What a test reads of an edition's window, whichever view class it has.
struct EditionWindow {
    std::function<Ui::VelmoraKRClass&()> form;
    std::function<QStringList(const QPushButton*)> menu;
    std::function<QAction*(const char*)> action;
    std::function<void()> enable;
    std::function<void()> disable;
    std::function<void(int)> contentFound;
    std::function<ModelViewController::MVC_View&()> view;
    // Emits the model's signal, so the grids reach the view by the same connection as in the
    // running application.
    std::function<void(const QVector<ModelViewController::GridModel>&)> gridsShown;
    // Shares ownership of the window with the functions above, which hold it too; the window lives
    // until the last copy of any of them is gone.
    std::shared_ptr<void> keep;
};

template <class Window> EditionWindow Open(const Resources::Edition& edition)
{
    std::shared_ptr<Window> window = MakeEditionWindow<Window>(edition);
    // The values must follow the order of the struct's fields. The return types are spelled out
    // where a reference is returned, because a lambda's deduced type would drop the reference.
    return { [window]() -> Ui::VelmoraKRClass& { return window->Form(); },
        [window](const QPushButton* button) { return MenuComposition(window->View(), button); },
        [window](const char* name) { return window->View().ActionMembers().at(name); },
        [window] { window->View().EnableActions(ModelViewController::NoCaseOpen); },
        [window] { window->View().DisableActions(); }, [window](int bits) { window->View().slotContentFeatureFound(bits); },
        [window]() -> ModelViewController::MVC_View& { return window->View(); },
        [window](const QVector<ModelViewController::GridModel>& grids) {
            emit window->Controller().model.signalGridModelsChanged(grids);
        },
        window };
}

EditionWindow OpenQfp()
{
    return Open<QfpWindow>(Resources::EditionQFP);
}

EditionWindow OpenTk()
{
    return Open<TkWindow>(Resources::EditionTK);
}

// The two light editions, for the checks in which they behave alike.
struct LightEdition {
    const char* name;
    std::function<EditionWindow()> open;
};
const LightEdition LightEditions[] = { { "QFP", OpenQfp }, { "TK", OpenTk } };

// These three menus are the same in both editions, so the tables below list only the File menu,
// where QFP adds Import and ExportToKorvath.
const QStringList HelpMenu { "Help", "-", "About Qt", "About" };
const QStringList ViewMenu { "Properties", "Bookmarks", "AcquisitionDetails", "ExtendedView", "SearchResult" };
const QStringList ToolsMenu { "Options", "ValidateCase", "-", "CheckUpdates" };

TEST(ViewEditionsTest, EachEditionHasItsOwnMenusAndItsMembersHoldTheirEntries)
{
    const struct {
        const char* name;
        std::function<EditionWindow()> open;
        QStringList file;
    } editions[] = {
        { "QFP", OpenQfp,
            { "Open", "SaveAs", "-", "Acquisition", "-", "Import", "-", "ExportToExcel", "ExportToKorvath", "-", "Exit" } },
        { "TK", OpenTk, { "Open", "SaveAs", "-", "Acquisition", "-", "ExportToExcel", "-", "Exit" } },
    };
    for (const auto& edition : editions) {
        SCOPED_TRACE(edition.name);
        EditionWindow window = edition.open();
        Ui::VelmoraKRClass& form = window.form();
        // Compares the whole menu in order, so an extra, missing or moved entry fails as well.
        EXPECT_EQ(window.menu(form.pushButtonFile), edition.file);
        EXPECT_EQ(window.menu(form.pushButtonEdit), ViewMenu);
        EXPECT_EQ(window.menu(form.pushButtonTools), ToolsMenu);
        EXPECT_EQ(window.menu(form.pushButtonHelp), HelpMenu);
        // The base construction's Case Information entry is on no menu now, but its member still holds it.
        QAction* caseInfo = window.action("CaseInfo");
        ASSERT_NE(caseInfo, nullptr);
        EXPECT_FALSE(form.pushButtonFile->menu()->actions().contains(caseInfo));
        EXPECT_EQ(window.action("CheckUpdates")->text(), "Check for Updates");
    }
}

TEST(ViewEditionsTest, OnlyTheQfpEditionSwitchesCheckForUpdatesAndItsStartButtons)
{
    const struct {
        const char* name;
        std::function<EditionWindow()> open;
        // True where the edition's enable and disable calls reach the update check and the start
        // buttons; the expectations below are derived from it.
        bool switched;
    } editions[] = { { "QFP", OpenQfp, true }, { "TK", OpenTk, false } };
    for (const auto& edition : editions) {
        SCOPED_TRACE(edition.name);
        EditionWindow window = edition.open();
        Ui::VelmoraKRClass& form = window.form();
        QAction* updates = window.action("CheckUpdates");
        // For QFP all four controls must now be off; for TK the call must leave all four on.
        window.disable();
        EXPECT_EQ(updates->isEnabled(), !edition.switched);
        EXPECT_EQ(form.pushButtonImport->isEnabled(), !edition.switched);
        EXPECT_EQ(form.pushButtonStartAcquisition->isEnabled(), !edition.switched);
        EXPECT_EQ(form.pushButtonOpenCase->isEnabled(), !edition.switched);
        // Switched off by hand, so that the next call has something to change in both editions:
        // QFP turns the entry on again, while for TK it stays off.
        updates->setEnabled(false);
        window.enable();
        EXPECT_EQ(updates->isEnabled(), edition.switched);
        // Holds for both editions for different reasons: QFP switches the button back on, and TK
        // did not switch it off.
        EXPECT_TRUE(form.pushButtonImport->isEnabled());
    }
}

// TMPDIR for the scope.
class ScopedTemporaryFolder {
public:
    explicit ScopedTemporaryFolder(const QByteArray& folder)
        : previous_(qgetenv("TMPDIR"))
        , wasSet_(qEnvironmentVariableIsSet("TMPDIR"))
    {
        // The members were initialized before this body runs, so they hold the value from before
        // the change.
        qputenv("TMPDIR", folder);
    }
    ~ScopedTemporaryFolder()
    {
        // An unset variable and one set to an empty text both read back as an empty array; the
        // flag tells them apart, so that an unset one is removed again.
        if (wasSet_)
            qputenv("TMPDIR", previous_);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray previous_;
    bool wasSet_;
};

TEST(ViewEditionsTest, TheLogsFieldShowsTheEditionsFolderInTheTemporaryFolderOrInTmpWhereThatIsMissing)
{
    // A real folder that exists for the whole test; the name "missing" is not created in it, which
    // gives the second case its path.
    TempFolder temporary;
    const struct {
        const char* name;
        std::function<EditionWindow()> open;
        QString logs;
    } editions[] = { { "QFP", OpenQfp, "QuenfelLogs/" }, { "TK", OpenTk, "TalvikLogs/" } };
    // A temporary folder named with a final '/' still gives one '/' before the logs folder; a missing one is passed
    // over for /tmp, where the logs then go.
    const struct {
        QString tmpdir;
        // The part expected before the edition's own folder. With TMPDIR at "/x/", QFP shows
        // "/x/QuenfelLogs/"; with a TMPDIR that doesn't exist it shows "/tmp/QuenfelLogs/".
        QString shown;
    } temporaryFolders[] = { { temporary.Path() + '/', temporary.Path() + '/' },
        { temporary.File(QStringLiteral("missing")), QStringLiteral("/tmp/") } };
    for (const auto& edition : editions) {
        for (const auto& folder : temporaryFolders) {
            SCOPED_TRACE(std::string(edition.name) + " in " + folder.tmpdir.toStdString());
            // Set before the window opens, because the field is already filled when it is read
            // below. Being declared first, it is destroyed after the window, so the old value
            // returns only once the window is gone.
            ScopedTemporaryFolder tmpdir(folder.tmpdir.toUtf8());
            EditionWindow window = edition.open();
            const QLineEdit* field = window.form().logsPathField;
            EXPECT_EQ(field->text(), folder.shown + edition.logs);
            EXPECT_FALSE(field->isHidden());
            EXPECT_TRUE(field->isReadOnly());
        }
    }
}

QStringList ComboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The order in which Qt's codec list first reaches the encoding's codec.
int CodecListPlace(const QString& name)
{
    const QTextCodec* codec = QTextCodec::codecForName(name.toLatin1());
    // An encoding without a codec gets -1 and so sorts before all the others.
    return codec ? QTextCodec::availableMibs().indexOf(codec->mibEnum()) : -1;
}

TEST(ViewEditionsTest, TheQfpEditionAlsoOffersAppleRomanAndTheTkEditionTheBaseList)
{
    const struct {
        const char* name;
        std::function<EditionWindow()> open;
        QStringList offered;
    } editions[] = {
        { "QFP", OpenQfp, { "UTF-8", "UTF-16", "UTF-32", "Apple Roman" } },
        { "TK", OpenTk, { "UTF-8", "UTF-16", "UTF-32" } },
    };
    for (const auto& edition : editions) {
        SCOPED_TRACE(edition.name);
        EditionWindow window = edition.open();
        const QComboBox* combo = window.form().comboBoxMainRecoveredDataViewerEncodings;
        QStringList items = ComboItems(combo);
        ASSERT_FALSE(items.isEmpty());
        // ASCII is taken off first because it has a fixed place at the top; only the rest follows
        // the order of the codec list.
        EXPECT_EQ(items.takeFirst(), "ASCII");
        EXPECT_EQ(combo->currentIndex(), 0);
        QStringList expected = edition.offered;
        // The order of Qt's codec list depends on the Qt build, so the expected order is worked
        // out at run time instead of being written down.
        std::stable_sort(expected.begin(), expected.end(),
            [](const QString& left, const QString& right) { return CodecListPlace(left) < CodecListPlace(right); });
        EXPECT_EQ(items, expected);
    }
    // The name shown finds the Mac codec when the viewer decodes with it.
    QByteArray bytes("caf\x8e");
    // Byte 8E is an accented e in the Mac encoding, and C3 A9 is the same letter in UTF-8. On its
    // own 8E is not valid UTF-8, so decoding with the wrong codec would not give this text.
    EXPECT_EQ(Utils::DecodeText(bytes, "Apple Roman"), QString::fromUtf8("caf\xc3\xa9"));
}

TEST(ViewEditionsTest, EveryWidgetOfTheApplicationButTheNamedOnesLosesItsOwnStyleSheet)
{
    QString devicesSheet;
    {
        // The base window lives only in this block and is gone before an edition's window opens.
        // The checks here prove that the widgets do carry sheets after the base construction, so
        // finding them empty later is the work of the edition's reset.
        ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
        ViewWindow base;
        devicesSheet = base.Form().widgetConnectedDevices->styleSheet();
        ASSERT_FALSE(devicesSheet.isEmpty());
        ASSERT_FALSE(base.Form().textExtendedBrowser->styleSheet().isEmpty());
        ASSERT_FALSE(base.Form().comboBoxMainRecoveredDataViewerEncodings->styleSheet().isEmpty());
        ASSERT_FALSE(base.Form().tableWidgetBookmarksView->styleSheet().isEmpty());
    }
    for (const LightEdition& edition : LightEditions) {
        SCOPED_TRACE(edition.name);
        // Widgets outside the window: the names are compared exactly.
        QWidget named;
        // Both widgets exist before the window opens, since the reset happens during its
        // construction. They differ only in the case of the first letter: the exact name keeps its
        // sheet, the other loses it, though neither belongs to the window.
        named.setObjectName("pushButtonImport");
        named.setStyleSheet("color: red;");
        QWidget otherCase;
        otherCase.setObjectName("PushButtonImport");
        otherCase.setStyleSheet("color: red;");
        EditionWindow window = edition.open();
        Ui::VelmoraKRClass& form = window.form();
        EXPECT_EQ(form.widgetConnectedDevices->styleSheet(), devicesSheet);
        EXPECT_EQ(named.styleSheet(), "color: red;");
        EXPECT_TRUE(otherCase.styleSheet().isEmpty());
        EXPECT_TRUE(form.textExtendedBrowser->styleSheet().isEmpty());
        EXPECT_TRUE(form.comboBoxMainRecoveredDataViewerEncodings->styleSheet().isEmpty());
        // The base construction gave the bookmarks the base table sheet, and the edition's own never runs: the reset
        // leaves them to the application's sheet as well.
        EXPECT_TRUE(form.tableWidgetBookmarksView->styleSheet().isEmpty());
    }
}

// The light editions' ground is near white: the pictures on it are as dark as their texts, never the light twins
// the dark editions show.
int MeanLightness(const QImage& picture)
{
    // Each pixel counts by its opacity, so transparent surroundings don't lighten a dark icon. One
    // opaque black pixel and one half-transparent white one give 127.5 / 1.5, about 85.
    double weighted = 0;
    double opacity = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            weighted += colour.lightness() * colour.alphaF();
            opacity += colour.alphaF();
        }
    // A picture with nothing visible counts as white, so an icon that failed to load doesn't pass
    // as a dark one.
    return opacity > 0 ? int(weighted / opacity) : 255;
}

TEST(ViewEditionsTest, TheLightEditionsShowDarkPicturesOnTheirPaleGround)
{
    const int darkEnough = 150;
    for (const LightEdition& edition : LightEditions) {
        SCOPED_TRACE(edition.name);
        EditionWindow window = edition.open();
        Ui::VelmoraKRClass& form = window.form();
        for (const QPushButton* button :
            { form.pushButtonBackToWelcome, form.pushButtonBackToWelcomeViewPage, form.pushButtonBackToThumbnails,
                form.pushButtonBackToCase, form.pushButtonSearch, form.pushButtonViewProperties })
            EXPECT_LT(MeanLightness(button->icon().pixmap(button->iconSize()).toImage()), darkEnough)
                << button->objectName().toStdString();
        for (const QLabel* label : { form.labelAcquiredStatusImage, form.labelDurationImage, form.labelTimerImage })
            EXPECT_LT(MeanLightness(label->pixmap(Qt::ReturnByValue).toImage()), darkEnough) << label->objectName().toStdString();
        // Messages, contacts, call history, locations and chat: the icons drawn in the text colour.
        const int bits[] = { 0x2, 0x1, 0x4, 0x200, 0x800 };
        for (const int bit : bits) {
            // Reporting the content adds its entry to the tree in the waiting state, so the wait
            // picture can be measured first.
            window.contentFound(bit);
            const Controls::MainTreeView* tree = form.mainTree->View();
            const int index = form.mainTree->IndexOf(bit);
            ASSERT_NE(index, -1) << bit;
            EXPECT_TRUE(tree->Entries().at(index)->item->IsWaiting()) << bit;
            EXPECT_LT(MeanLightness(tree->Entries().at(index)->item->FeatureItem()->pixmap().toImage()), darkEnough)
                << "the wait picture of " << bit;
            // Ends the waiting, after which the same item shows the feature's own icon; that is
            // why the lightness is measured a second time.
            form.mainTree->StopWaitAnimation(index);
            EXPECT_LT(MeanLightness(tree->Entries().at(index)->item->FeatureItem()->pixmap().toImage()), darkEnough)
                << "the icon of " << bit;
        }
    }
}

// The contrast of two relative luminances, as the web's accessibility guidelines measure it (1 to 21).
double Luminance(const QColor& colour)
{
    // Undoes the sRGB curve before weighting, as luminance adds up only in linear light. The three
    // weights sum to 1, so black gives 0 and white gives 1.
    const auto linear = [](double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double Contrast(double first, double second)
{
    // Taking the larger value as numerator makes the order of the arguments irrelevant. White
    // against black gives 1.05 / 0.05 = 21, and equal luminances give 1.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The mean luminance of a picture's opaque pixels (of all of them for a picture without transparency).
double InkLuminance(const QImage& picture)
{
    double sum = 0;
    int pixels = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            // Skips the mostly transparent pixels, such as the soft edges of an icon, which would
            // blur the measure of its actual ink.
            if (colour.alpha() < 128)
                continue;
            sum += Luminance(colour);
            ++pixels;
        }
    // Without any opaque pixel the result is white's luminance, so an empty icon gets a contrast
    // of 1 on white and fails the checks.
    return pixels ? sum / pixels : 1.0;
}

double InkOnWhite(const QIcon& icon)
{
    return Contrast(InkLuminance(icon.pixmap(32, 32).toImage()), 1.0);
}

// Texts and pictures stand out on the light editions' pale ground: the category captions on their buttons, the
// acquired features' ticks, the details panel's tab pictures, the case tables and the questions with check boxes.
TEST(ViewEditionsTest, TheLightEditionsTextsAndPicturesStandOutOnTheirGround)
{
    // Against white the ratio is 1.05 / (L + 0.05), so 7 asks for a luminance of at most 0.10, 4.5
    // for about 0.18 and 3 for 0.30.
    const double textContrast = 7.0;
    const double chosenTextContrast = 4.5;
    const double pictureContrast = 3.0;
    const int paleEnough = 150;
    for (const LightEdition& edition : LightEditions) {
        SCOPED_TRACE(edition.name);
        EditionWindow window = edition.open();
        Ui::VelmoraKRClass& form = window.form();

        // The category button's picture is a translucent sheen over the window's ground.
        const QImage sheen(QStringLiteral(":/VelmoraKR/Resources/Images/ButtonFeature.png"));
        QImage shown(sheen.size(), QImage::Format_ARGB32);
        // The ground goes in first and the sheen over it, because the translucent picture alone
        // would not have the colour a user sees behind the captions.
        shown.fill(form.centralWidget->palette().color(QPalette::Window));
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the image is read.
        QPainter(&shown).drawImage(0, 0, sheen);
        const double button = InkLuminance(shown);
        const MainTreeItemStyle& captions = form.mainTree->GetItemStyle();
        EXPECT_GE(Contrast(Luminance(captions.first), button), textContrast);
        EXPECT_GE(Contrast(Luminance(captions.third), button), textContrast);
        // The second caption colour is held to the lower limit of 4.5, the other two to 7.
        EXPECT_GE(Contrast(Luminance(captions.second), button), chosenTextContrast);

        // The feature is found first and acquired second, as in a real run; its row is then
        // expected to hold the tick in column 1.
        window.view().slotFeatureFound(QStringLiteral("Contacts"));
        window.view().slotNewFeatureAcquired(0);
        const QTableWidgetItem* tick = form.tableWidgetStatuses->item(0, 1);
        ASSERT_NE(tick, nullptr);
        EXPECT_GE(InkOnWhite(tick->icon()), pictureContrast);

        for (QWidget* tab : { form.tabProperties, form.tabBookmarks, form.tabAcquisitionDetails, form.tabSearch }) {
            const int index = form.tabWidgetPanel->indexOf(tab);
            // indexOf gives -1 for a tab that is not in the panel, and there would be no icon to
            // measure.
            ASSERT_NE(index, -1) << tab->objectName().toStdString();
            EXPECT_GE(InkOnWhite(form.tabWidgetPanel->tabIcon(index)), pictureContrast) << tab->objectName().toStdString();
        }

        auto source = std::make_unique<InMemoryGridSource>(QStringList { "Name" }, std::vector<QStringList> { { "Anna" } });
        const ModelViewController::GridModel grid("Contacts", new CustomTableWidget(nullptr, std::move(source)), 1);
        window.gridsShown({ grid });
        // A set size gives the picture a known area, of which one short row covers little, so the
        // mean lightness is mainly that of the table's ground.
        grid.table->resize(300, 200);
        EXPECT_GT(MeanLightness(grid.table->viewport()->grab().toImage()), paleEnough);

        // The edition's folder name ends in '/', so the file name can follow directly. The box is
        // only built and drawn, not run, so the test doesn't wait for an answer.
        MessageBoxWithCheck question(QStringLiteral(":/VelmoraKR/Resources/Stylesheets/") + window.view().GetEditionFolder()
                + QStringLiteral("MessageBoxWithCheck.qss"),
            QMessageBox::Question, QStringLiteral("Update"), QStringLiteral("Do you want to check for updates?"),
            QMessageBox::Yes | QMessageBox::No, nullptr);
        EXPECT_GT(MeanLightness(question.grab().toImage()), paleEnough);
    }
}

} // namespace
