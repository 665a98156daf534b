/*
 * Plays the examiner from queues of answers. A question slot first notes its call, which also runs
 * the call hook, then takes the next answer of its kind and writes it to the caller's variables.
 * Because the hook runs before the answer is taken, it can still script the answer to the very
 * question it sees. One mutex guards queues, lines and hooks.
 */
#include "tests/acquisition/support/ScriptedView.h"

#include "pluginmanager/contract/PreAcquisitionQuestion.h"

#include <QMutexLocker>

void ScriptedView::AnswerPin(std::optional<QString> pin)
{
    QMutexLocker locker(&lock_);
    pins_.push_back(std::move(pin));
}

void ScriptedView::AnswerPuk(std::optional<PukAnswer> answer)
{
    QMutexLocker locker(&lock_);
    puks_.push_back(std::move(answer));
}

void ScriptedView::AnswerPassword(std::optional<QString> password)
{
    QMutexLocker locker(&lock_);
    passwords_.push_back(std::move(password));
}

void ScriptedView::AnswerFreeSpace(int isEnoughSpace)
{
    QMutexLocker locker(&lock_);
    freeSpace_.push_back(isEnoughSpace);
}

void ScriptedView::AnswerOptions(OptionsAnswer answer)
{
    QMutexLocker locker(&lock_);
    options_.push_back(std::move(answer));
}

void ScriptedView::OnMessage(std::function<void()> hook)
{
    QMutexLocker locker(&lock_);
    onMessage_ = std::move(hook);
}

void ScriptedView::OnCall(std::function<void(const QString&)> hook)
{
    QMutexLocker locker(&lock_);
    onCall_ = std::move(hook);
}

QStringList ScriptedView::Calls() const
{
    QMutexLocker locker(&lock_);
    return calls_;
}

bool ScriptedView::AllCallsOnOwnThread() const
{
    QMutexLocker locker(&lock_);
    return allOnOwnThread_;
}

void ScriptedView::Note(const QString& call)
{
    std::function<void(const QString&)> hook;
    {
        QMutexLocker locker(&lock_);
        calls_.append(call);
        if (QThread::currentThread() != thread())
            allOnOwnThread_ = false;
        // Copied under the lock but called after its release: the mutex is not recursive, so a
        // hook that calls Calls() or AnswerPin() would otherwise deadlock.
        hook = onCall_;
    }
    if (hook)
        hook(call);
}

// An empty queue and a scripted std::nullopt look alike to the caller. With pins "1234" and
// std::nullopt queued, the first question gets "1234", the second takes the cancel, and the third
// finds nothing and is cancelled too.
template <typename Answer> std::optional<Answer> ScriptedView::Next(std::deque<std::optional<Answer>>& answers)
{
    QMutexLocker locker(&lock_);
    if (answers.empty())
        return std::nullopt;
    std::optional<Answer> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

void ScriptedView::slotCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace)
{
    Note(QStringLiteral("free %1 %2").arg(estimatedSize).arg(casePath));
    isEnoughSpace = 1;
    // A scripted value goes out as it is and the disk is not asked; without one, the value stays 1
    // unless HasEnoughFreeSpace says no.
    const std::optional<int> scripted = Next(freeSpace_);
    if (scripted)
        isEnoughSpace = *scripted;
    else if (!HasEnoughFreeSpace(estimatedSize, casePath))
        isEnoughSpace = 0;
}

void ScriptedView::slotRequestPin(int* abort, int triesLeft, QString* pin)
{
    Note(QStringLiteral("pin %1").arg(triesLeft));
    const std::optional<QString> answer = Next(pins_);
    // Just one of the two is written: an answer leaves *abort alone, so the caller must have set
    // it to 0 beforehand.
    if (answer)
        *pin = *answer;
    else
        *abort = 1;
}

void ScriptedView::slotRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk)
{
    Note(QStringLiteral("puk %1").arg(triesLeft));
    const std::optional<PukAnswer> answer = Next(puks_);
    if (answer) {
        *pin = answer->pin;
        *puk = answer->puk;
    } else {
        *abort = 1;
    }
}

void ScriptedView::slotRequestPassword(int* abort, QString info, QString* password, uint passwordLength)
{
    Note(QStringLiteral("password %1 %2").arg(info).arg(passwordLength));
    const std::optional<QString> answer = Next(passwords_);
    if (answer)
        *password = *answer;
    else
        *abort = 1;
}

void ScriptedView::slotShowMessageWithWait(QString caption, QString message, bool wait)
{
    Note(QStringLiteral("message %1|%2|%3").arg(caption, message).arg(wait ? 1 : 0));
    std::function<void()> hook;
    {
        QMutexLocker locker(&lock_);
        hook = onMessage_;
    }
    if (hook)
        hook();
}

void ScriptedView::slotShowPreAcquisitionOptionsDialog(
    QString titleKey, QString shortDescriptionKey, PluginManager::PreAcquisitionQuestion* questions, uint count, bool* accept)
{
    Note(QStringLiteral("options %1|%2|%3").arg(titleKey, shortDescriptionKey).arg(count));
    const std::optional<OptionsAnswer> answer = Next(options_);
    // Only state 2 becomes answer 1. With check states {2} and two questions whose own states are
    // 0 and 1, the answers are 1 and 0. Answers are filled in even when nothing was scripted, but
    // *accept is then false.
    for (uint i = 0; i < count; ++i) {
        int state = questions[i].state;
        if (answer && i < answer->checkStates.size())
            state = answer->checkStates[i];
        questions[i].answer = state == 2 ? 1 : 0;
    }
    *accept = answer && answer->accept;
}

void ScriptedView::slotShowStatus()
{
    Note(QStringLiteral("status"));
}

void ScriptedView::slotViewProperties(QList<QHash<QString, QString>> properties)
{
    QStringList texts;
    // The hashes keep the list's order, but QHash promises none for the pairs within one of them.
    for (const auto& property : properties)
        for (auto entry = property.cbegin(); entry != property.cend(); ++entry)
            texts.append(entry.key() + QLatin1Char('=') + entry.value());
    Note(QStringLiteral("properties ") + texts.join(QLatin1Char(';')));
}
