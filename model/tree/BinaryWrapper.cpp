#include "model/tree/BinaryWrapper.h"

#include "model/DatabaseModel.h"
#include "model/detect/DetectorWrapper.h"
#include "model/stream/BinaryDataStream.h"
#include "model/tree/ItemKind.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/MemoryStream.h"

#include <future>
#include <string>
#include <utility>

namespace Model {

namespace {

    constexpr int NoTypeFound = -1;

    std::u16string ToU16(const QString& text)
    {
        return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    }

} // namespace

BinaryWrapper::BinaryWrapper(DatabaseModel* model)
    : INodeWrapper(model)
{
    FillBinaryTable();
}

BinaryWrapper::BinaryWrapper(DatabaseModel* model, std::shared_ptr<PluginManager::FolderCallbacks> parentTable)
    : INodeWrapper(model, std::move(parentTable))
{
    FillBinaryTable();
}

BinaryWrapper::~BinaryWrapper() = default;

void BinaryWrapper::FillBinaryTable()
{
    SetKind(false, true, false);
    binaryTable_ = std::make_shared<PluginManager::BinaryCallbacks>();
    CopyNodeWords(binaryTable_->Node);
    binaryTable_->OpenStream = &BinaryWrapper::OnOpenStream;
}

PluginManager::INStream* BinaryWrapper::OnOpenStream(void* userData, int32_t mode)
{
    return static_cast<BinaryWrapper*>(FromUserData(userData))->OpenStream(mode);
}

PluginManager::INStream* BinaryWrapper::OpenStream(int mode)
{
    // The stream held before goes first, so that its running signature is dropped before the new one starts.
    stream_.reset();
    writing_ = false;
    const uint64_t creation = mode != BinaryDataStream::ReadMode ? std::exchange(creation_, 0) : 0;
    stream_ = std::make_shared<BinaryDataStream>(GetModel(), static_cast<int>(GetID()), mode, creation);
    // The finishing must run inside Close, on the writing thread, whichever thread made this wrapper.
    connect(stream_.get(), &BinaryDataStream::signalStreamClosed, this, &BinaryWrapper::slotStreamClosed, Qt::DirectConnection);
    writing_ = mode != BinaryDataStream::ReadMode;
    return stream_.get();
}

void BinaryWrapper::slotStreamClosed()
{
    TRACE_METHOD("Model::BinaryWrapper::slotStreamClosed");
    if (!stream_ || !writing_)
        return;
    writing_ = false;
    // A stream opened over stored content wrote nothing (it is not appended to): the file keeps its
    // type and properties.
    if (!stream_->IsEmpty())
        return;
    Tracer::PrintLevel1("Detection binary file... {BEGIN}");
    // Detection looks at the file's first chunk on a worker while the properties are stored here.
    std::shared_ptr<DetectorWrapper> detector = DetectorWrapper::Instance();
    auto detect = [detector, head = stream_->TakeHead()]() mutable {
        PluginManager::MemoryStream file(std::move(head));
        int type = ItemKind::Binary.icon;
        return detector->Detect(file, &type) ? type : NoTypeFound;
    };
    std::future<int> detection = std::async(std::launch::async | std::launch::deferred, std::move(detect));
    StoreFileProperties(stream_->GetSize(), stream_->GetMd5Hex(), stream_->GetSha1Hex());
    if (const int type = detection.get(); type != NoTypeFound)
        SetTypeEventHandler(type);
    Tracer::PrintLevel1("Detection binary file...{END}");
    // The stream stays held: this runs inside its Close. The next OpenStream or the wrapper's end
    // releases it.
}

void BinaryWrapper::StoreFileProperties(int64_t size, const QString& md5, const QString& sha1)
{
    const std::u16string sizeText = ToU16(QString::number(size));
    const std::u16string md5Text = ToU16(md5);
    const std::u16string sha1Text = ToU16(sha1);
    const PluginManager::PropertyData properties[] = {
        { u"Acquired file size ", sizeText.c_str() },
        { u"MD5", md5Text.c_str() },
        { u"SHA1", sha1Text.c_str() },
    };
    GetModel()->AddPropertiesItems(static_cast<int>(GetKRItemID()), properties, 3);
}

} // namespace Model
