// The moments at which long work runs over a big case (tens of thousands of rows) when the end comes: a validation,
// a search, an export and the copy of a Save As. The work heeds the end within a few seconds whatever the case's size,
// and every case involved is left read-only at rest, sealed and good.
#include "mainwindow/VelmoraKR.h"
#include "model/DatabaseModel.h"
#include "mvc/MVC_Model.h"
#include "mvc/SearchManager.h"
#include "tests/mvc/start/QuitMoments.h"
#include "tests/mvc/start/StandinCase.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "widgets/ModalSeam.h"
#include <QTest>

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLineEdit>

#include <atomic>

namespace {

// Rows of the big case's grid, each with a note that the search finds.
constexpr int BigRows = 30000;
// The end of long work over a big case is prompt when the process has gone this long after it was asked.
constexpr int PromptBigEndMs = 3000;

// A phone book of the SIM-card reader's stand-in plug-in whose grid generates its rows.
QByteArray BigScenario()
{
    return R"({ "pluginId": 3, "deviceName": "Big SIM", "features": [ { "name": "Phonebook", "contentType": 1, "steps": [
        { "step": "grid", "name": "Notes", "columns": [ { "name": "Text", "type": "text" }, { "name": "Number", "type": "int" } ],
          "generate": { "count": )"
        + QByteArray::number(BigRows) + R"(, "row": [ "note {n} of the big case", { "from": 1 } ] } } ] } ] })";
}

// The big case, acquired and sealed once for the whole table.
TempFolder* bigCases = nullptr;

QString BigCase()
{
    return bigCases->File(QStringLiteral("big.kr"));
}

// The row's case is the big one.
void PlaceTheBigCase(const TempFolder& cases)
{
    const QString casePath = RowCasePath(cases);
    ASSERT_TRUE(QFile::remove(casePath) && QFile::copy(BigCase(), casePath));
}

class QuitMomentsBigCase : public QuitMoments {
protected:
    static void SetUpTestSuite()
    {
        bigCases = new TempFolder;
        const QString scenario = bigCases->File(QStringLiteral("big.json"));
        QFile file(scenario);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(BigScenario()) > 0);
        file.close();
        ASSERT_TRUE(WriteStandinCase(BigCase(), false, scenario)) << "the big case was not written";
    }

    static void TearDownTestSuite()
    {
        delete bigCases;
        bigCases = nullptr;
    }
};

// Tools -> Validate: the end comes at the validation's first progress past its start, on the validation's thread,
// which holds there until the quit has been asked; the validation's box stays up until the end closes it.
bool EndDuringAValidation(VelmoraKR& window, const QString&, const std::function<void()>& end)
{
    if (!CaseShown(window))
        return false;
    std::atomic_bool reached { false };
    QObject hook;
    EndAtTheFirst(
        ShownCaseModel().GetDatabaseModel(), &Model::DatabaseModel::signalOnChangeValidationProgress, hook, end, reached);
    const ScopedModalHandler box([](QDialog& dialog) { return dialog.exec(); });
    PickMenuEntry(window, "pushButtonTools", QStringLiteral("Validate"));
    return reached;
}

// A search for the note of every row: the end comes at its first hit, while the search thread waits to hand over the
// next one.
bool EndDuringASearch(VelmoraKR& window, const QString&, const std::function<void()>& end)
{
    if (!CaseShown(window))
        return false;
    std::atomic_bool reached { false };
    QObject hook;
    QObject::connect(&ShownSearch(), &SearchManager::signalItemFound, &hook, [&] {
        if (!reached.exchange(true))
            end();
    });
    FindPart<QLineEdit>(window, "lineEditSearch").setText(QStringLiteral("note"));
    Click(window, "pushButtonSearch");
    return QTest::qWaitFor([&reached] { return reached.load(); }, ShowWaitMs);
}

Moment BigCaseMoment(const char* name, Reach reach)
{
    Moment moment { name, false, std::move(reach) };
    moment.prepare = &PlaceTheBigCase;
    moment.promptEndMs = PromptBigEndMs;
    return moment;
}

TEST_F(QuitMomentsBigCase, LongWorkOverABigCaseEndsPromptlyAndLeavesItAtRest)
{
    const Moment moments[] = {
        BigCaseMoment("a validation of the big case running", &EndDuringAValidation),
        BigCaseMoment("a search of the big case running", &EndDuringASearch),
        BigCaseMoment("an export of the big case running", &EndDuringAnExport),
        BigCaseMoment("the copy of the big case's Save As running", &EndDuringTheSaveCopy),
    };
    const EndingRow endings[] = { Signals[0], Signals[2], ExaminersEnds[0], ExaminersEnds[1] };
    for (const Moment& moment : moments)
        for (const EndingRow& ending : endings)
            RunTo(moment, ending);
}

} // namespace
