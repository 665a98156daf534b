// The plug-in side wrappers of the question, import and export entries over stand-in host entries.

#include "pluginmanager/pluginside/SessionQuestions.h"
#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/contract/Session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int32_t HostVersion[4] = { 1, 0, 0, 7 };

// What the stand-in host does: answer, write these bytes, or cancel by stopping the session.
struct HostScript {
    int32_t answer = 1;
    // Without a value the entries leave the output buffers untouched.
    std::optional<std::string> written;
    // When set, this session is aborted from inside the entry, as if the user had cancelled while
    // the question was open.
    PluginManager::ASession* cancelled = nullptr;
    std::vector<std::string> calls;
};
HostScript host;

// Writes the scripted text as it is, terminator included only when the script has one.
void WriteScripted(char* out)
{
    if (host.written)
        std::memcpy(out, host.written->data(), host.written->size());
}

// Goes through unsigned char so that bytes above 127 do not become negative and widen to wrong
// units.
void WriteScripted(char16_t* out)
{
    if (host.written)
        for (size_t i = 0; i < host.written->size(); ++i)
            out[i] = static_cast<unsigned char>((*host.written)[i]);
}

int32_t Answer()
{
    // Runs after the buffers were written and before the answer is returned, so the wrapper meets
    // an already stopped session together with an ordinary answer.
    if (host.cancelled)
        host.cancelled->Abort();
    return host.answer;
}

int32_t OnRequestPin(int32_t triesLeft, char* outPin)
{
    host.calls.push_back("pin " + std::to_string(triesLeft));
    WriteScripted(outPin);
    return Answer();
}

int32_t OnRequestPuk(int32_t triesLeft, char* outNewPin, char* outPuk)
{
    host.calls.push_back("puk " + std::to_string(triesLeft));
    WriteScripted(outNewPin);
    WriteScripted(outPuk);
    return Answer();
}

int32_t OnRequestPassword(const char16_t* info, char16_t* outPassword)
{
    // Logs the length and not the text itself: "Backup" shows up as "password 6".
    host.calls.push_back("password " + std::to_string(std::char_traits<char16_t>::length(info)));
    WriteScripted(outPassword);
    return Answer();
}

int32_t OnShowMessage(const char16_t*, const char16_t*, int32_t wait)
{
    host.calls.push_back("message " + std::to_string(wait));
    return Answer();
}

int32_t WritePaths(char16_t* first, char16_t* second, char16_t* third)
{
    host.calls.push_back("paths");
    std::u16string texts[] = { u"/data/", u"/data/backup.tar.gz", u"tar.gz" };
    char16_t* buffers[] = { first, second, third };
    // The + 1 copies the terminator as well, so these texts always arrive complete.
    for (int i = 0; i < 3; ++i)
        std::copy(texts[i].c_str(), texts[i].c_str() + texts[i].size() + 1, buffers[i]);
    return Answer();
}

// Returns nothing, so this entry cannot refuse; its wrapper can fail only when the entry is
// missing.
void OnCaseIsEmpty()
{
    host.calls.push_back("empty");
}

int32_t OnExportProgress(int32_t, const char16_t* text)
{
    host.calls.push_back("progress " + std::to_string(std::char_traits<char16_t>::length(text)));
    return Answer();
}

std::optional<std::string> RuntimeErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

class SessionQuestionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = HostScript();
        table_.OnRequestPin = OnRequestPin;
        table_.OnRequestPuk = OnRequestPuk;
        table_.OnRequestPassword = OnRequestPassword;
        table_.OnShowMessage = OnShowMessage;
        importTable_.GetImportSource = WritePaths;
        importTable_.OnRequestPassword = OnRequestPassword;
        importTable_.OnCaseIsEmpty = OnCaseIsEmpty;
        exportTable_.OnExportProgress = OnExportProgress;
        exportTable_.GetExportDestination = WritePaths;
    }

    // The order of these members matters: session_ takes an address inside table_, and questions_
    // takes both, so each must be declared after what it refers to.
    PluginManager::SessionCallbacks table_ {};
    PluginManager::ImportCallbacks importTable_ {};
    PluginManager::ExportCallbacks exportTable_ {};
    // The session gets the common part of the same table. Its entries stay null, as SetUp fills
    // just the question entries.
    PluginManager::Session session_ { HostVersion, nullptr, &table_.Common };
    PluginManager::SessionQuestions questions_ { &table_, session_ };
};

} // namespace

TEST_F(SessionQuestionsTest, AnswersComeBackAsTexts)
{
    // The explicit length 5 keeps the zero at the end; built from the literal alone, the string
    // would stop at four characters and the entry would write no terminator.
    host.written = std::string("1234\0", 5);
    EXPECT_EQ(questions_.RequestPin(3), "1234");
    const PluginManager::PukAnswer puk = questions_.RequestPuk(10);
    EXPECT_EQ(puk.newPin, "1234");
    EXPECT_EQ(puk.puk, "1234");
    host.written = std::string("secret\0", 7);
    EXPECT_EQ(questions_.RequestPassword(u"Backup"), u"secret");
    questions_.ShowMessage(u"caption", u"text", true);
    EXPECT_EQ(host.calls, (std::vector<std::string> { "pin 3", "puk 10", "password 6", "message 1" }));
}

TEST_F(SessionQuestionsTest, AnUnterminatedAnswerIsCutToItsBuffer)
{
    // Nine characters without a terminator: the wrapper must end the text itself and returns the
    // first eight.
    host.written = std::string("123456789");
    EXPECT_EQ(questions_.RequestPin(3), "12345678");
}

TEST_F(SessionQuestionsTest, ACancelledQuestionStopsTheSession)
{
    // The scripted answer stays 1, so the exception can come only from the stopped session and not
    // from a refusal.
    host.cancelled = &session_;
    EXPECT_THROW(questions_.RequestPin(3), PluginManager::AbortException);
    EXPECT_THROW(questions_.RequestPuk(3), PluginManager::AbortException);
    EXPECT_THROW(questions_.RequestPassword(u""), PluginManager::AbortException);
}

TEST_F(SessionQuestionsTest, FailedOrMissingEntriesThrowTheWrappersText)
{
    host.answer = 0;
    EXPECT_EQ(RuntimeErrorOf([&] { questions_.RequestPin(3); }), "Can't request PIN");
    EXPECT_EQ(RuntimeErrorOf([&] { questions_.RequestPuk(3); }), "Can't request PUK");
    EXPECT_EQ(RuntimeErrorOf([&] { questions_.RequestPassword(u""); }), "Can't request password");
    EXPECT_EQ(RuntimeErrorOf([&] { questions_.ShowMessage(u"", u"", false); }), "Can't show message");

    // Back to the answer 1 and an empty log, so that the failures below stem from missing entries
    // alone and the last check covers just them.
    host = HostScript();
    PluginManager::SessionQuestions none(nullptr, session_);
    EXPECT_EQ(RuntimeErrorOf([&] { none.RequestPin(3); }), "Can't request PIN");
    PluginManager::ExportDestination noExport(nullptr);
    EXPECT_EQ(RuntimeErrorOf([&] { noExport.GetDestination(); }), "Can't get export destination");
    PluginManager::ImportSource noImport(&importTable_, session_);
    // Cleared after noImport was built, so the wrapper has to look the entry up in the table at
    // the time of the call.
    importTable_.OnCaseIsEmpty = nullptr;
    EXPECT_EQ(RuntimeErrorOf([&] { noImport.ReportCaseIsEmpty(); }), "Can't report empty case");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SessionQuestionsTest, ImportSourceAndExportDestinationAreRead)
{
    PluginManager::ImportSource import(&importTable_, session_);
    const PluginManager::ImportSource::Source source = import.GetSource();
    EXPECT_EQ(source.folder, u"/data/");
    EXPECT_EQ(source.path, u"/data/backup.tar.gz");
    EXPECT_EQ(source.suffix, u"tar.gz");
    import.ReportCaseIsEmpty();

    PluginManager::ExportDestination destination(&exportTable_);
    destination.ReportProgress(u"Sheet");
    // The same function fills both tables; the export side takes its base name from the second
    // buffer, the one that import reads as the path.
    EXPECT_EQ(destination.GetDestination().baseName, u"/data/backup.tar.gz");
    // The order shows that reading the source, reporting the empty case, progress and destination
    // each reach their entry exactly once; "Sheet" is logged by its length, 5.
    EXPECT_EQ(host.calls, (std::vector<std::string> { "paths", "empty", "progress 5", "paths" }));
}
