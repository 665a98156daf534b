#include "widgets/SearchTextEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringList>
#include <QStringListModel>

namespace {

const QString WordListPath = QStringLiteral(":/VelmoraKR/Resources/Words/words.txt");
// A typed character among these ends the word, so nothing is proposed for it.
const QString EndOfWord = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?,./;'[]\\-=");
constexpr int MinimumPrefixLength = 2;

bool IsCompletionKeyOfThePopup(int key)
{
    switch (key) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

bool IsReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

SearchTextEdit::SearchTextEdit(QWidget* parent)
    : QLineEdit(parent)
{
    auto* completer = new QCompleter(this);
    // Set first, so that the word list's model gets the completer as its parent.
    SetCompleter(completer);
    completer->setModel(LoadWordList(WordListPath));
    completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    completer->setWrapAround(false);
    // Nothing answers the request, so a right click shows no menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

SearchTextEdit::~SearchTextEdit() = default;

void SearchTextEdit::SetCompleter(QCompleter* completer)
{
    completer_ = completer;
    if (!completer_)
        return;
    completer_->setWidget(this);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    connect(completer_, QOverload<const QString&>::of(&QCompleter::activated), this, &SearchTextEdit::insertCompletion);
}

bool SearchTextEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (!completer_ || watched != completer_->popup() || event->type() != QEvent::MouseButtonPress)
        return QLineEdit::eventFilter(watched, event);
    QAbstractItemView* popup = completer_->popup();
    const auto* press = static_cast<QMouseEvent*>(event);
    if (popup->rect().contains(popup->mapFromGlobal(press->globalPos())))
        return false;
    // The popup would only close and swallow the click: the magnifier beside the field would need a second one.
    popup->hide();
    QWidget* target = QApplication::widgetAt(press->globalPos());
    if (target && target->window() == window() && target->isEnabled()) {
        const QPoint position = target->mapFromGlobal(press->globalPos());
        QMouseEvent replayedPress(QEvent::MouseButtonPress, position, press->windowPos(), press->screenPos(), press->button(),
            press->buttons(), press->modifiers());
        QCoreApplication::sendEvent(target, &replayedPress);
        // The window system's release of this click goes nowhere once the popup has taken its press.
        QMouseEvent replayedRelease(QEvent::MouseButtonRelease, position, press->windowPos(), press->screenPos(), press->button(),
            Qt::NoButton, press->modifiers());
        QCoreApplication::sendEvent(target, &replayedRelease);
    }
    return true;
}

QCompleter* SearchTextEdit::completer() const
{
    return completer_;
}

QStringListModel* SearchTextEdit::LoadWordList(const QString& path)
{
    QStringList words;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            // Read with its line break: only the end of the file gives a line that is empty as read.
            const QByteArray line = file.readLine();
            if (!line.isEmpty())
                words.append(QString::fromUtf8(line).trimmed());
        }
    }
    return new QStringListModel(words, completer_);
}

void SearchTextEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool popupVisible = completer_ && completer_->popup()->isVisible();
    if (popupVisible && IsCompletionKeyOfThePopup(key)) {
        // The completer handles it: it chooses the highlighted entry or closes the popup.
        event->ignore();
        return;
    }
    if (!popupVisible && IsReturn(key)) {
        emit signalOnStartSearch();
        return;
    }

    const bool isShortcut = (event->modifiers() & Qt::ControlModifier) && key == Qt::Key_E;
    if (!completer_ || !isShortcut)
        QLineEdit::keyPressEvent(event);

    const bool ctrlOrShift = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (!completer_ || (ctrlOrShift && event->text().isEmpty()))
        return;

    const QString prefix = text();
    // The keypad flag marks where a key is, not a key held down.
    const bool otherModifier = event->modifiers() & ~(Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    if (!isShortcut
        && (otherModifier || event->text().isEmpty() || prefix.size() < MinimumPrefixLength
            || EndOfWord.contains(event->text().right(1)))) {
        completer_->popup()->hide();
        return;
    }

    if (prefix != completer_->completionPrefix())
        completer_->setCompletionPrefix(prefix);
    QAbstractItemView* popup = completer_->popup();
    QRect rectangle = cursorRect();
    rectangle.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
    // Put before the completer's own filter, which it puts first again whenever its model or popup is set.
    popup->removeEventFilter(this);
    popup->installEventFilter(this);
    completer_->complete(rectangle);
}

void SearchTextEdit::insertCompletion(const QString& completion)
{
    if (completer_->widget() != this)
        return;
    // The typed prefix keeps its letter case; only the rest of the word is appended.
    const int extra = completion.size() - completer_->completionPrefix().size();
    end(false);
    insert(completion.right(extra));
}

void SearchTextEdit::focusInEvent(QFocusEvent* event)
{
    if (hintShown_) {
        hintText_ = text();
        clear();
        hintShown_ = false;
    }
    if (completer_)
        completer_->setWidget(this);
    if (event->reason() == Qt::MouseFocusReason)
        selectAllOnClick_ = true;
    QLineEdit::focusInEvent(event);
}

void SearchTextEdit::focusOutEvent(QFocusEvent* event)
{
    if (text().isEmpty()) {
        hintShown_ = true;
        setText(hintText_);
    }
    QLineEdit::focusOutEvent(event);
}

void SearchTextEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (selectAllOnClick_) {
        selectAll();
        selectAllOnClick_ = false;
    }
}
