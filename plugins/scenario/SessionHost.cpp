#include "plugins/scenario/SessionHost.h"

#include "platform/tracing/Tracer.h"
#include "pluginmanager/contract/INStream.h"
#include "pluginmanager/contract/Session.h"
#include "pluginmanager/pluginside/Binary.h"
#include "pluginmanager/pluginside/Grid.h"
#include "pluginmanager/pluginside/SessionQuestions.h"
#include "plugins/scenario/GeneratedRows.h"
#include "plugins/scenario/GridHandOverProgress.h"
#include "plugins/scenario/IContentSource.h"

#include <QString>

#include <future>
#include <stdexcept>
#include <thread>

namespace Scenario {

namespace {

    // Large enough to keep the host's stream busy, small enough for a plug-in's stack of work.
    constexpr size_t WritePieceSize = 64 * 1024;
    // Generated rows made at a time: few enough to keep the copy small, many enough that adding them is cheap.
    constexpr int64_t GeneratedRowsBatch = 65536;
    // The host erases what the binary held and stores the new content.
    constexpr int32_t ReplaceContent = 2;

    const std::u16string UnnamedDevice = u"Device";

    PluginManager::PropertiesGrid GridOf(const Properties& properties)
    {
        PluginManager::PropertiesGrid grid;
        for (const auto& row : properties)
            grid.AddProperty(row);
        return grid;
    }

    void SetPropertiesOf(PluginManager::INode& node, const Properties& properties)
    {
        if (!properties.empty())
            node.SetProperties(GridOf(properties));
    }

    void SetTypeOf(PluginManager::INode& node, const NodeType& nodeType)
    {
        if (nodeType)
            node.SetType(*nodeType);
    }

    // A node cut short (the examiner's cancel, a signal's close, a failure) keeps what was handed over, and the case
    // files it by its type: left at the host's default, a grid would sit under the organizer and a file under no
    // category, or the one its first bytes suggest. So it is typed as the whole one would be. Only the cut's own
    // exception travels on.
    void TypeCutNode(PluginManager::INode& node, const NodeType& nodeType) noexcept
    {
        try {
            SetTypeOf(node, nodeType);
        } catch (const std::exception& error) {
            Tracer::PrintError("The type of a node cut short was not set: %s", error.what());
        } catch (...) {
            Tracer::PrintError("The type of a node cut short was not set.");
        }
    }

    // The host types a stored file by its first bytes when its stream closes; a file cut short is closed here, before
    // its own type is set, as a whole one is. One that cannot be closed is left to the host, which closes what a
    // plug-in left open.
    void CloseCutFile(PluginManager::INStream& stream) noexcept
    {
        try {
            stream.Close();
        } catch (const std::exception& error) {
            Tracer::PrintError("A stored file cut short was not closed: %s", error.what());
        } catch (...) {
            Tracer::PrintError("A stored file cut short was not closed.");
        }
    }

    // PIN and PUK answers are Latin-1 bytes.
    std::u16string Wide(const std::string& text)
    {
        return QString::fromLatin1(text.data(), static_cast<int>(text.size())).toStdU16String();
    }

} // namespace

SessionHost::SessionHost(PluginManager::ASession& session, TopFolder top, const PluginManager::SessionCallbacks* questions)
    : session_(session)
    , top_(top)
{
    if (questions) {
        questions_ = std::make_unique<PluginManager::SessionQuestions>(questions, session);
        showMessage_ = questions->OnShowMessage;
    }
}

SessionHost::~SessionHost()
{
    for (std::thread& message : messages_)
        message.join();
}

PluginManager::Folder SessionHost::CurrentFolder()
{
    return open_.empty() ? session_.GetRootNode() : open_.back();
}

void SessionHost::OpenFolder(const std::u16string& name, const Properties& properties, const NodeType& nodeType)
{
    PluginManager::Folder folder
        = open_.empty() && top_ == TopFolder::IsRoot ? session_.CreateRootNode(name) : CurrentFolder().CreateFolder(name);
    SetPropertiesOf(folder, properties);
    SetTypeOf(folder, nodeType);
    open_.push_back(folder);
}

void SessionHost::CloseFolder() noexcept
{
    if (!open_.empty())
        open_.pop_back();
}

void SessionHost::WriteGrid(const GridStep& step, const NodeType& nodeType)
{
    PluginManager::Grid grid = CurrentFolder().CreateGrid(step.name);
    if (!grid.GetCallbacks())
        throw std::runtime_error("Can't create grid");
    const int64_t rowCount = static_cast<int64_t>(step.rows.size()) + step.generated.count;
    GridHandOverProgress progress(*grid.GetCallbacks(), rowCount, [this, &step](int64_t handed, int64_t total) {
        const std::u16string text = QStringLiteral("%1: %2 of %3 rows")
                                        .arg(QString::fromStdU16String(step.name))
                                        .arg(handed)
                                        .arg(total)
                                        .toStdU16String();
        session_.SetProgress(static_cast<int32_t>(handed * 100 / total), text.c_str(), nullptr, nullptr);
    });
    PluginManager::Grid handOver(progress.Table());
    std::vector<PluginManager::Grid::Column> columns;
    for (const GridColumn& column : step.columns)
        columns.push_back({ column.name, column.type });
    handOver.SetColumns(columns);
    try {
        handOver.AddRows(step.rows);
        // In batches: each addition looks over the rows held before it.
        for (int64_t first = 1; first <= step.generated.count; first += GeneratedRowsBatch) {
            session_.CheckAbort();
            handOver.AddRows(RowsOf(step.generated, first, GeneratedRowsBatch));
        }
        handOver.Save();
    } catch (...) {
        TypeCutNode(grid, nodeType);
        throw;
    }
    SetPropertiesOf(grid, step.properties);
    SetTypeOf(grid, nodeType);
}

void SessionHost::WriteBinary(
    const std::u16string& name, const Properties& properties, const NodeType& nodeType, IContentSource& content)
{
    PluginManager::Binary binary = CurrentFolder().CreateBinary(name);
    SetPropertiesOf(binary, properties);
    // The host owns the stream; closing it stores the content and its hashes.
    PluginManager::INStream* stream = binary.GetWriteStream(ReplaceContent);
    try {
        std::vector<unsigned char> piece(WritePieceSize);
        while (const size_t count = content.Read(piece.data(), piece.size())) {
            session_.CheckAbort();
            stream->Write(std::vector<unsigned char>(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(count)));
        }
    } catch (...) {
        CloseCutFile(*stream);
        TypeCutNode(binary, nodeType);
        throw;
    }
    stream->Close();
    SetTypeOf(binary, nodeType);
}

void SessionHost::WriteDeviceProperties(const std::u16string& deviceName, const Properties& properties)
{
    PluginManager::Folder device = session_.CreateRootNode(deviceName.empty() ? UnnamedDevice : deviceName);
    if (!properties.empty())
        device.UpdateProperties(GridOf(properties));
}

void SessionHost::Progress(int32_t value, const std::u16string& text, const std::u16string& topic, const std::u16string& details)
{
    session_.SetProgress(value, text.c_str(), topic.c_str(), details.c_str());
}

void SessionHost::TotalProgress(int32_t value)
{
    session_.SetTotalProgress(value);
}

void SessionHost::EnableCancel(bool enabled)
{
    session_.EnableCancel(enabled);
}

PluginManager::SessionQuestions& SessionHost::Questions()
{
    if (!questions_)
        throw std::runtime_error("This session asks the examiner nothing");
    return *questions_;
}

bool SessionHost::RequestPin(int32_t triesLeft, std::u16string& pin)
{
    pin = Wide(Questions().RequestPin(triesLeft));
    return true;
}

bool SessionHost::RequestPuk(int32_t triesLeft, std::u16string& pin, std::u16string& puk)
{
    const PluginManager::PukAnswer answer = Questions().RequestPuk(triesLeft);
    pin = Wide(answer.newPin);
    puk = Wide(answer.puk);
    return true;
}

// The table's question carries no length: the examiner's answer is checked against the expectation as given.
bool SessionHost::RequestPassword(const std::u16string& info, uint32_t, std::u16string& password)
{
    password = Questions().RequestPassword(info);
    return true;
}

void SessionHost::ShowMessage(const std::u16string& caption, const std::u16string& text, bool wait)
{
    if (wait) {
        Questions().ShowMessage(caption, text, wait);
        return;
    }
    if (!showMessage_)
        throw std::runtime_error("Can't show message");
    // The entry returns once the examiner has closed the message; what it answers is not needed. The thread holds
    // copies only and is joined when this session ends, so it never calls the host after the session. The run
    // goes on once the thread is calling the entry, so that the message comes before what the run does next.
    std::promise<void> calling;
    std::future<void> called = calling.get_future();
    messages_.emplace_back([entry = showMessage_, caption, text, calling = std::move(calling)]() mutable {
        calling.set_value();
        entry(caption.c_str(), text.c_str(), 0);
    });
    called.wait();
}

void SessionHost::CheckFreeSpace(int64_t bytes)
{
    session_.CheckFreeSpace(bytes);
}

void SessionHost::CheckAbort()
{
    session_.CheckAbort();
}

} // namespace Scenario
