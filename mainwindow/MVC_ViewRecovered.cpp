#include "mainwindow/MVC_View.h"

#include "controls/GraphicsViewWidget.h"
#include "mainwindow/FormPages.h"
#include "platform/utils/QtText.h"
#include "ui_VelmoraKR.h"
#include "widgets/PlainTextWrap.h"

#include <QTextCodec>

namespace ModelViewController {

using namespace FormPages;

namespace {

    // Encodings whose ordinary code units hold zero bytes.
    bool IsWideEncoding(const QString& encoding)
    {
        return encoding.startsWith(QLatin1String("UTF-16")) || encoding.startsWith(QLatin1String("UTF-32"));
    }

    // A wide encoding is decoded before control characters are masked, which would otherwise destroy the zero
    // byte of every code unit; the others are masked byte for byte first.
    QString DecodeForViewer(QByteArray bytes, const QString& encoding)
    {
        if (!IsWideEncoding(encoding))
            return Utils::DecodeText(bytes, encoding);
        const QTextCodec* codec = QTextCodec::codecForName(encoding.toLatin1());
        if (!codec)
            return {};
        QString text = codec->toUnicode(bytes);
        for (QChar& character : text) {
            if (character.unicode() < 0x20)
                character = QLatin1Char('.');
        }
        return text;
    }

} // namespace

void MVC_View::slotRecoveredDataModelsBeginChanging(int count)
{
    QTabWidget* tabs = form_->tabWidgetViewData;
    const int position = tabs->indexOf(form_->TabRecoveredData);
    // After the kind's grid tabs, which have just been rebuilt.
    if (position == -1 && count != 0)
        tabs->addTab(form_->TabRecoveredData, tr("RecoveredDataTab.Name"));
    else if (position != -1 && count == 0)
        tabs->removeTab(position);
    form_->stackedWidgetData->setCurrentIndex(DataPage::RecoveryData);
    form_->labelLoadingRecoveryData->setText(tr("Progress.Label.Loading") + QStringLiteral(" (Item  0  of %1)").arg(count));
}

void MVC_View::slotRecoveredDataModelsChanged(int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType)
{
    form_->RecoveryDataViewWidgetClass->AddItem(
        id, pixmap, itemText, nodeType, true, thumbnailBackgroundColor_, thumbnailCaptionColor_);
    SetLoadingLabel(form_->labelLoadingRecoveryData, index, count);
}

void MVC_View::slotRecoveryModelsEndChanging()
{
    ShowItemCount(form_->RecoveryDataViewWidgetClass, form_->labelLoadingRecoveryData);
}

void MVC_View::slotCurrentRecoveredDataChanged(int featureIndex, int graphicIndex)
{
    // The grid tab shown stays current.
    JumpToItem(form_->RecoveryDataViewWidgetClass, DataPage::RecoveryData, featureIndex, graphicIndex);
}

void MVC_View::slotOpenFileWithRecoveryDataViewer(int id)
{
    emit signalOpenFileWithRecoveryDataVeiwer(id);
}

void MVC_View::ShowInRecoveredDataViewer(const QByteArray& data)
{
    QTextEdit* viewer = form_->textEditMainRecoveredDataViewer;
    viewer->clear();
    // Device data, shown as it is: markup in it is neither rendered nor allowed to load a file.
    PlainTextWrap::SetPlainText(*viewer, DecodeForViewer(data, form_->comboBoxMainRecoveredDataViewerEncodings->currentText()));
}

void MVC_View::slotLoadFileToRecoveryDataViewer(const QByteArray& data)
{
    ShowInRecoveredDataViewer(data);
    form_->stackedMainPage->setCurrentIndex(MainPage::ViewData);
    form_->widgetRecoveredDataViewer->setVisible(!data.isEmpty());
}

void MVC_View::slotRecoveryDataViewerEncodingChanged()
{
    emit signalGetBinaryStreamForRecoveryViewer();
}

void MVC_View::slotChangeRecoveryDataViewerEncoding(const QByteArray& data)
{
    ShowInRecoveredDataViewer(data);
}

void MVC_View::slotHideMainRecoveredDataViewer()
{
    form_->widgetRecoveredDataViewer->hide();
}

} // namespace ModelViewController
