#pragma once

#include "acquisition/IView.h"

#include <QMutex>
#include <QStringList>
#include <QThread>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// A view that answers a plug-in's questions from a script instead of dialogs, and notes what it was asked.
// Its slots run on the thread it lives on (the test's main thread); a question without a scripted answer
// is cancelled, as an examiner closing the dialog would.
class ScriptedView : public ModelViewController::IView {
    Q_OBJECT

public:
    struct PukAnswer {
        QString pin;
        QString puk;
    };
    struct OptionsAnswer {
        bool accept = true;
        // Check states the examiner leaves on the first questions (0 or 2); the others keep their own.
        std::vector<int> checkStates;
    };

    // Answers are used in order; std::nullopt cancels that question.
    void AnswerPin(std::optional<QString> pin);
    void AnswerPuk(std::optional<PukAnswer> answer);
    void AnswerPassword(std::optional<QString> password);
    // Without a scripted answer the case's disk is asked.
    void AnswerFreeSpace(int isEnoughSpace);
    void AnswerOptions(OptionsAnswer answer);
    // Runs on the view's thread each time a message is shown, before the examiner closes it.
    void OnMessage(std::function<void()> hook);
    // Runs on the view's thread at every slot call, with its line (as Calls gives it), before it is answered.
    void OnCall(std::function<void(const QString&)> hook);

    // One line per slot call, such as "pin 3", "password info 0", "message caption|text|1", "free 42 /cases/Case 1.kr".
    QStringList Calls() const;
    // False when any slot ran on a thread other than the view's own.
    bool AllCallsOnOwnThread() const;

public slots:
    void slotCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace) override;
    void slotRequestPin(int* abort, int triesLeft, QString* pin) override;
    void slotRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk) override;
    void slotRequestPassword(int* abort, QString info, QString* password, uint passwordLength) override;
    void slotShowMessageWithWait(QString caption, QString message, bool wait) override;
    void slotShowPreAcquisitionOptionsDialog(QString titleKey, QString shortDescriptionKey,
        PluginManager::PreAcquisitionQuestion* questions, uint count, bool* accept) override;
    void slotShowStatus() override;
    void slotViewProperties(QList<QHash<QString, QString>> properties) override;

private:
    void Note(const QString& call);
    template <typename Answer> std::optional<Answer> Next(std::deque<std::optional<Answer>>& answers);

    mutable QMutex lock_;
    QStringList calls_;
    bool allOnOwnThread_ = true;
    std::deque<std::optional<QString>> pins_;
    std::deque<std::optional<PukAnswer>> puks_;
    std::deque<std::optional<QString>> passwords_;
    std::deque<std::optional<int>> freeSpace_;
    std::deque<std::optional<OptionsAnswer>> options_;
    std::function<void()> onMessage_;
    std::function<void(const QString&)> onCall_;
};
