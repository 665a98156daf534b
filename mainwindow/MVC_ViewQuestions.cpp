/*
 * Puts an acquisition's questions to the examiner in modal dialogs and writes the outcome through
 * the caller's pointers or references before returning. For PIN, PUK and password, accepting
 * writes the texts and leaves the abort flag alone, while cancelling sets the flag to 1 and leaves
 * the texts alone, so the caller must initialise both. The free space check speaks up only on a
 * definite shortage. Waiting messages and the options dialog receive translation keys, which
 * ConstantText resolves, whereas slotShowMessage expects finished text.
 */
#include "mainwindow/MVC_View.h"

#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Constants.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/TextConversion.h"
#include "pluginmanager/contract/PreAcquisitionQuestion.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/MessageBoxWithCheck.h"
#include "widgets/ModalSeam.h"
#include "widgets/PasswordDialogWidget.h"
#include "widgets/PinPukDialogWidget.h"

#include <QCoreApplication>

#include <stdexcept>
#include <string>

namespace ModelViewController {

namespace {

    // A plug-in's keys are ASCII: each character cut to its low byte.
    std::string NarrowKey(const char16_t* key)
    {
        // A null key becomes an empty string, because building a std::u16string from a null
        // pointer is undefined.
        return Utilities::Common::NarrowString(key ? std::u16string(key) : std::u16string());
    }

} // namespace

QString MVC_View::ConstantText(const QString& key)
{
    // With no matching translation loaded, Qt returns the key itself, so an unknown key shows up
    // as its own text.
    return QCoreApplication::translate("ModelViewController::MVC_Constants", key.toUtf8().constData());
}

QString MVC_View::DialogStyleSheetPath(const QString& fileName)
{
    // The three parts are joined without separators, so the root and the edition folder must bring
    // the slashes the path needs.
    return MVC_Constants::Instance()->styleSheetRoot + GetEditionFolder() + fileName;
}

void MVC_View::slotRequestPin(int* abort, int triesLeft, QString* pin)
{
    TRACE_METHOD("ModelViewController::MVC_View::slotRequestPin");
    PinPukDialogWidget dialog(DialogStyleSheetPath("PinPukDialogWidget.qss"));
    dialog.ShowPinPage(triesLeft);
    if (RunModal(dialog) == QDialog::Accepted)
        *pin = dialog.GetPin();
    else
        *abort = 1;
}

void MVC_View::slotRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk)
{
    TRACE_METHOD("ModelViewController::MVC_View::slotRequestPuk");
    PinPukDialogWidget dialog(DialogStyleSheetPath("PinPukDialogWidget.qss"));
    dialog.ShowPukPage(triesLeft);
    if (RunModal(dialog) == QDialog::Accepted)
        dialog.GetNewPinAndPuk(pin, puk);
    else
        *abort = 1;
}

void MVC_View::slotRequestPassword(int* abort, QString info, QString* password, uint passwordLength)
{
    TRACE_METHOD("ModelViewController::MVC_View::slotRequestPassword");
    PasswordDialogWidget dialog(DialogStyleSheetPath("PasswordDialogWidget.qss"));
    dialog.SetDescription(info, passwordLength);
    if (RunModal(dialog) == QDialog::Accepted)
        *password = dialog.GetPassword();
    else
        *abort = 1;
}

void MVC_View::slotCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace)
{
    TRACE_METHOD("ModelViewController::MVC_View::slotCheckFreeSpace");
    // Set before the query, so a failed query (Unknown) also leaves 1 and does not hold up the
    // acquisition; a definite shortage alone turns it to 0.
    isEnoughSpace = 1;
    const FreeSpace answer = CheckFreeSpace(estimatedSize, casePath, freeSpaceQuery_);
    if (answer == FreeSpace::Unknown) {
        Tracer::PrintError("<MVC_View::slotCheckFreeSpace> GetDiskFreeSpaceExW returned error");
        return;
    }
    if (answer == FreeSpace::Enough)
        return;
    Tracer::PrintError("<MVC_View::slotCheckFreeSpace> not enough free space");
    isEnoughSpace = 0;
    slotShowMessage(tr("AcquisitionHandler.Error.NotEnoughFreeSpace.Title"),
        tr("AcquisitionHandler.Error.NotEnoughFreeSpace.Text").arg(estimatedSize), MessageIcon::Information);
}

void MVC_View::slotShowMessage(const QString& caption, const QString& text, MessageIcon icon)
{
    // The icon is cast to the box's enum by number, so a renumbering on either side has to fail
    // the build rather than show the wrong icon.
    static_assert(static_cast<int>(MessageIcon::Information) == QMessageBox::Information
            && static_cast<int>(MessageIcon::Warning) == QMessageBox::Warning
            && static_cast<int>(MessageIcon::Critical) == QMessageBox::Critical,
        "a message's icon is numbered as the box's");
    CustomMessageBox box(static_cast<QMessageBox::Icon>(icon), caption, text, QMessageBox::Ok, mainWindow_,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    RunModal(box);
}

// The box is modal whatever wait says: the blocking connection keeps the plug-in waiting until it is closed.
void MVC_View::slotShowMessageWithWait(QString caption, QString text, bool)
{
    slotShowMessage(ConstantText(caption), ConstantText(text), MessageIcon::Information);
}

void MVC_View::slotShowPreAcquisitionOptionsDialog(
    QString title, QString shortDescription, PluginManager::PreAcquisitionQuestion* optionsText, uint size, bool* accept)
{
    AskPreAcquisitionOptions(title, shortDescription, optionsText, size, accept);
}

// Shows one check box per option and later finds each again by its translated text, not by its
// position. Texts must therefore differ even where keys do: two keys translated alike end in the
// catch branch, with accept false.
void MVC_View::AskPreAcquisitionOptions(
    QString title, QString shortDescription, PluginManager::PreAcquisitionQuestion* optionsText, uint size, bool* accept)
{
    MessageBoxWithCheck box(DialogStyleSheetPath("MessageBoxWithCheck.qss"), QMessageBox::Question, ConstantText(title),
        ConstantText(shortDescription), QMessageBox::Ok | QMessageBox::Cancel, mainWindow_);
    try {
        for (uint i = 0; i < size; ++i)
            box.PushBackCheckBox(ConstantText(QString::fromStdString(NarrowKey(optionsText[i].key))),
                optionsText[i].state != PluginManager::QuestionRequired);
    } catch (const std::runtime_error& error) {
        // Two options with one text cannot be told apart: the acquisition does not go on.
        Tracer::PrintError("<MVC_View::AskPreAcquisitionOptions> %s", error.what());
        *accept = false;
        // Clears the whole array, including options whose boxes were already added, so the caller
        // finds no leftover answers beside the refusal.
        for (uint i = 0; i < size; ++i)
            optionsText[i].answer = 0;
        return;
    }
    box.SetButtonText(QMessageBox::Ok, "Continue");
    *accept = RunModal(box) == QMessageBox::Ok;
    // Answers are filled in after Cancel as well, so accept must be looked at first. The lookup
    // has to build the text exactly as the loop above did. With two options and only the first
    // ticked, the answers are 1 and 0; a partly checked box would also count as 0.
    for (uint i = 0; i < size; ++i)
        optionsText[i].answer
            = box.GetCheckBoxStatusByText(ConstantText(QString::fromStdString(NarrowKey(optionsText[i].key)))) == Qt::Checked ? 1
                                                                                                                              : 0;
}

} // namespace ModelViewController
