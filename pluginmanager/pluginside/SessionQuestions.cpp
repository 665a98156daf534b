/*
 * Wraps raw callback-table entries, which fill caller-owned character buffers and answer with an
 * int, as calls that return strings and throw on failure. A request looks its entry up through
 * Require, hands over zeroed buffers and passes the result to CheckResult before reading any text.
 * The acquisition questions and the import password also call CheckAbort between the result check
 * and the reading. The wrappers keep the table pointer and the session reference as given, so both
 * have to outlive them.
 */
#include "pluginmanager/pluginside/SessionQuestions.h"

#include "pluginmanager/contract/Session.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace PluginManager {

namespace {

    // The entry's table member, or failureText thrown when the table or the entry is missing.
    template <typename Table, typename Entry> Entry Require(const Table* table, Entry Table::*entry, const char* failureText)
    {
        // The table is tested first because reading the member through a null table would be
        // undefined.
        if (!table || !(table->*entry))
            throw std::runtime_error(failureText);
        return table->*entry;
    }

    void CheckResult(int32_t result, const char* failureText)
    {
        // Zero is the failure answer; other values, negative ones included, pass.
        if (result == 0)
            throw std::runtime_error(failureText);
    }

    // The host leaves a cancelled question's buffers untouched and asks the session to stop.
    std::u16string AskPassword(OnRequestPasswordEntry entry, ASession& session, const std::u16string& info)
    {
        std::vector<char16_t> password(PasswordBufferSize, u'\0');
        CheckResult(entry(info.c_str(), password.data()), "Can't request password");
        // Without this check before the return, a cancelled question that passed the result check
        // would come back as an empty password.
        session.CheckAbort();
        // The conversion below reads up to the first NUL, so the last unit is forced to be one. An
        // entry that fills the whole buffer loses its last character instead of causing a read
        // past the end.
        password.back() = u'\0';
        return password.data();
    }

    std::string TextOf(const std::vector<char>& buffer)
    {
        return std::string(buffer.data());
    }

    // A neutral carrier: Source and Destination name their fields differently, so each caller
    // moves the texts over in the entry's argument order.
    struct ThreeTexts {
        std::u16string first;
        std::u16string second;
        std::u16string third;
    };

    // The three paths an entry writes into buffers of PathBufferSize units.
    template <typename Entry> ThreeTexts AskPaths(Entry entry, const char* failureText)
    {
        std::vector<char16_t> first(PathBufferSize, u'\0');
        std::vector<char16_t> second(PathBufferSize, u'\0');
        std::vector<char16_t> third(PathBufferSize, u'\0');
        CheckResult(entry(first.data(), second.data(), third.data()), failureText);
        first.back() = second.back() = third.back() = u'\0';
        return { first.data(), second.data(), third.data() };
    }

} // namespace

SessionQuestions::SessionQuestions(const SessionCallbacks* table, ASession& session)
    : table_(table)
    , session_(session)
{
}

std::string SessionQuestions::RequestPin(int32_t triesLeft)
{
    // One text serves both a missing entry and a failed one, so the message does not tell them
    // apart.
    const char* failure = "Can't request PIN";
    const auto entry = Require(table_, &SessionCallbacks::OnRequestPin, failure);
    std::vector<char> pin(PinBufferSize, '\0');
    CheckResult(entry(triesLeft, pin.data()), failure);
    session_.CheckAbort();
    pin.back() = '\0';
    return TextOf(pin);
}

PukAnswer SessionQuestions::RequestPuk(int32_t triesLeft)
{
    const char* failure = "Can't request PUK";
    const auto entry = Require(table_, &SessionCallbacks::OnRequestPuk, failure);
    std::vector<char> newPin(PinBufferSize, '\0');
    std::vector<char> puk(PinBufferSize, '\0');
    CheckResult(entry(triesLeft, newPin.data(), puk.data()), failure);
    session_.CheckAbort();
    // The two answers sit in separate buffers, so each needs its own terminator.
    newPin.back() = puk.back() = '\0';
    return { TextOf(newPin), TextOf(puk) };
}

std::u16string SessionQuestions::RequestPassword(const std::u16string& info)
{
    // Require throws before a buffer is made. Both tables' password entries go through the same
    // AskPassword.
    return AskPassword(Require(table_, &SessionCallbacks::OnRequestPassword, "Can't request password"), session_, info);
}

void SessionQuestions::ShowMessage(const std::u16string& caption, const std::u16string& message, bool wait)
{
    const char* failure = "Can't show message";
    CheckResult(
        Require(table_, &SessionCallbacks::OnShowMessage, failure)(caption.c_str(), message.c_str(), wait ? 1 : 0), failure);
}

ImportSource::ImportSource(const ImportCallbacks* table, ASession& session)
    : table_(table)
    , session_(session)
{
}

ImportSource::Source ImportSource::GetSource() const
{
    const char* failure = "Can't get import source";
    ThreeTexts texts = AskPaths(Require(table_, &ImportCallbacks::GetImportSource, failure), failure);
    return { std::move(texts.first), std::move(texts.second), std::move(texts.third) };
}

std::u16string ImportSource::RequestPassword(const std::u16string& info)
{
    return AskPassword(Require(table_, &ImportCallbacks::OnRequestPassword, "Can't request password"), session_, info);
}

void ImportSource::ReportCaseIsEmpty()
{
    // Only a missing entry throws here; the call itself has no result check.
    Require(table_, &ImportCallbacks::OnCaseIsEmpty, "Can't report empty case")();
}

// No session is held, so neither method checks for an abort.
ExportDestination::ExportDestination(const ExportCallbacks* table)
    : table_(table)
{
}

void ExportDestination::ReportProgress(const std::u16string& text)
{
    const char* failure = "Can't report export progress";
    CheckResult(Require(table_, &ExportCallbacks::OnExportProgress, failure)(0, text.c_str()), failure);
}

ExportDestination::Destination ExportDestination::GetDestination() const
{
    const char* failure = "Can't get export destination";
    ThreeTexts texts = AskPaths(Require(table_, &ExportCallbacks::GetExportDestination, failure), failure);
    return { std::move(texts.first), std::move(texts.second), std::move(texts.third) };
}

} // namespace PluginManager
