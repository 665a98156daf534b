#include "mvc/MVC_Model.h"

#include "model/grid/ShownBounds.h"
#include "model/stream/BinaryDataStream.h"
#include "model/stream/ReadStreamData.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QTableWidgetItem>

#include <exception>

namespace ModelViewController {

namespace {

    // Cell data types: the texts the tables show as "Data >>" and the bytes shown as "[BINARY DATA]".
    constexpr int RichText = 2;
    constexpr int RichText2 = 3;
    constexpr int BinaryData = 4;

} // namespace

void MVC_Model::slotOpenFileWithRecoveryDataViewer(int fileId)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotOpenFileWithRecoveryDataViewer");
    Tracer::PrintLevel1("[slotOpenFileWithRecoveryDataViewer] File has been found");
    viewerData_.clear();
    try {
        if (database_) {
            // A stored file's size is what the case holds, up to gigabytes: the viewer shows as much of it as of a
            // clicked cell's bytes, marked as cut.
            Model::BinaryDataStream stream(database_.get(), fileId, Model::BinaryDataStream::ReadMode);
            int64_t size = 0;
            viewerData_ = Utils::ReadStreamData(stream, Model::ShownBounds::WholeBytes, &size);
            if (size > viewerData_.size()) {
                Model::ShownBounds::LogCut("ModelViewController::MVC_Model::slotOpenFileWithRecoveryDataViewer", "stored file",
                    fileId, viewerData_.size(), size);
                viewerData_ = Model::ShownBounds::MarkedBytes(viewerData_, size);
            }
        }
    } catch (const std::exception& error) {
        Tracer::PrintError("The stored file %d was not read for the viewer: %s", fileId, error.what());
        viewerData_.clear();
    }
    emit signalSendBinaryStreamForRecoveryViewer(viewerData_);
}

void MVC_Model::slotTableItemClicked(QTableWidgetItem* item)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotTableItemClicked");
    if (!item)
        return;
    const auto cellId = item->data(Qt::UserRole).toUInt();
    clickedCellData_.clear();
    viewerData_.clear();
    int type = 0;
    qint64 cutFrom = 0;
    try {
        if (database_)
            type = database_->GridReads().GetCellData(static_cast<int>(cellId), clickedCellData_, &cutFrom);
    } catch (const std::exception& error) {
        Tracer::PrintError("The cell %u was not read: %s", cellId, error.what());
        clickedCellData_.clear();
        type = 0;
    }
    const bool text = type == RichText || type == RichText2;
    // A value read in part ends with the mark that says so.
    if (cutFrom > 0 && text)
        clickedCellData_ = Model::ShownBounds::MarkedTextBytes(clickedCellData_, cutFrom);
    else if (cutFrom > 0 && type == BinaryData)
        clickedCellData_ = Model::ShownBounds::MarkedBytes(clickedCellData_, cutFrom);
    emit signalExtendedViewDataChanged(text ? clickedCellData_ : QByteArray(), type);
    if (type == BinaryData)
        viewerData_ = clickedCellData_;
    emit signalSendBinaryStreamForRecoveryViewer(viewerData_);
}

void MVC_Model::slotOnGetBinaryStreamForRecoveryViewer()
{
    emit signalSendBinaryDataStrimOnEncodingChanged(viewerData_);
}

} // namespace ModelViewController
