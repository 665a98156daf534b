#pragma once

#include "acquisition/AcquisitionManager.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The examiner of a headless test: lives on the test's main thread and answers the manager's questions from
// a script, over the same blocking queued connections the view uses. A question with no scripted answer is
// cancelled.
class QuestionResponder : public QObject {
    Q_OBJECT

public:
    struct PukAnswer {
        QString pin;
        QString puk;
    };

    explicit QuestionResponder(Acquisition::AcquisitionManager& manager);

    std::deque<QString> pins;
    std::deque<PukAnswer> puks;
    std::deque<QString> passwords;
    bool acceptOptions = true;
    // The answers to the pre-acquisition options, in order; an option past the end keeps its initial state.
    std::vector<bool> optionAnswers;
    int freeSpaceAnswer = 1;
    // Runs when a message is shown, before it is closed.
    std::function<void()> onMessage;

    // One line per question, in the order they came.
    std::vector<std::string> asked;

public slots:
    void slotRequestPin(int* abort, int triesLeft, QString* pin);
    void slotRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk);
    void slotRequestPassword(int* abort, QString info, QString* password, uint passwordLength);
    void slotShowMessageWithWait(QString caption, QString message, bool wait);
    void slotCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace);
    void slotShowPreAcquisitionOptions(
        QString title, QString shortDescription, PluginManager::PreAcquisitionQuestion* options, uint size, bool* accept);
};
