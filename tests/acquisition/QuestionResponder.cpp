/*
 * Plays the examiner for the acquisition manager: each slot takes one of the manager's signals,
 * writes a line about it to asked and then fills in the caller's output arguments. Because the
 * line is written first, a question that ends up cancelled is recorded too. Answers leave their
 * queues from the front, one per question, and an empty queue sets *abort to 1 without touching
 * the output strings.
 */
#include "tests/acquisition/QuestionResponder.h"

QuestionResponder::QuestionResponder(Acquisition::AcquisitionManager& manager)
{
    using Manager = Acquisition::AcquisitionManager;
    // The emitting thread sleeps until the slot returns, so the slots may write through pointers
    // into the emitter's variables. Qt deadlocks if such a signal is emitted on this object's own
    // thread.
    const auto blocking = Qt::BlockingQueuedConnection;
    connect(&manager, &Manager::signalRequestPin, this, &QuestionResponder::slotRequestPin, blocking);
    connect(&manager, &Manager::signalRequestPuk, this, &QuestionResponder::slotRequestPuk, blocking);
    connect(&manager, &Manager::signalRequestPassword, this, &QuestionResponder::slotRequestPassword, blocking);
    connect(&manager, &Manager::signalShowMessageWithWait, this, &QuestionResponder::slotShowMessageWithWait, blocking);
    connect(&manager, &Manager::signalCheckFreeSpace, this, &QuestionResponder::slotCheckFreeSpace, blocking);
    // The default connection type calls the slot directly when the signal is emitted on this
    // object's thread, so the answers are filled in when the emit returns.
    connect(&manager, &Manager::signalShowPreAcquisitionOptions, this, &QuestionResponder::slotShowPreAcquisitionOptions);
}

void QuestionResponder::slotRequestPin(int* abort, int triesLeft, QString* pin)
{
    asked.push_back("pin " + std::to_string(triesLeft));
    if (pins.empty()) {
        *abort = 1;
        return;
    }
    *pin = pins.front();
    pins.pop_front();
}

void QuestionResponder::slotRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk)
{
    asked.push_back("puk " + std::to_string(triesLeft));
    if (puks.empty()) {
        *abort = 1;
        return;
    }
    *pin = puks.front().pin;
    *puk = puks.front().puk;
    puks.pop_front();
}

void QuestionResponder::slotRequestPassword(int* abort, QString info, QString* password, uint)
{
    asked.push_back("password " + info.toStdString());
    if (passwords.empty()) {
        *abort = 1;
        return;
    }
    *password = passwords.front();
    passwords.pop_front();
}

void QuestionResponder::slotShowMessageWithWait(QString caption, QString message, bool wait)
{
    asked.push_back("message " + caption.toStdString() + "/" + message.toStdString() + (wait ? " wait" : ""));
    if (onMessage)
        onMessage();
}

void QuestionResponder::slotCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace)
{
    asked.push_back("space " + std::to_string(estimatedSize) + " " + casePath.toStdString());
    isEnoughSpace = freeSpaceAnswer;
}

void QuestionResponder::slotShowPreAcquisitionOptions(
    QString title, QString shortDescription, PluginManager::PreAcquisitionQuestion* options, uint size, bool* accept)
{
    asked.push_back("options " + title.toStdString() + "/" + shortDescription.toStdString() + " " + std::to_string(size));
    // With optionAnswers { false } and two options, the first gets false and the second gets true
    // only if its state is QuestionChecked.
    for (uint i = 0; i < size; ++i)
        options[i].answer = i < optionAnswers.size() ? optionAnswers[i] : options[i].state == PluginManager::QuestionChecked;
    *accept = acceptOptions;
}
