/*
 * Feeds the key presses and releases that reach the dialog to m_recording and shows the resulting
 * text after each one. The keyboard is grabbed from show to hide, and event() takes key presses
 * before Qt's own handling can use them up. The first repeat of a held Enter or Esc moves m_ending
 * away from None; from then on the recording stands still until that same key comes up, which
 * accepts or rejects the dialog.
 */
#include "ui/commands/RecordKeysDialog.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The key on the keyboard; where the platform names none, the key's Qt code.
int physicalKey(const QKeyEvent *event)
{
    // The set high bit keeps a fallback code apart from small scan codes: A (0x41) becomes
    // 0x1000041. The result is never 0, which KeyRecording takes to mean that no lone modifier is
    // down.
    return event->nativeScanCode() != 0 ? int(event->nativeScanCode()) : 0x1000000 | event->key();
}

} // namespace

RecordKeysDialog::RecordKeysDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Record Keys"));
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(QStringLiteral("Press the keys the command is to type, as you would in the game: "
                                             "chords with Ctrl, Alt or the Windows key, and keys held down while "
                                             "others are pressed. Then hold Enter to insert them, or hold Esc to "
                                             "cancel; a short press of Enter or Esc is recorded like any key."),
                              this);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    m_shown = new QLineEdit(this);
    m_shown->setObjectName(QStringLiteral("RecordedKeys"));
    m_shown->setAccessibleName(QStringLiteral("Recorded keys"));
    m_shown->setReadOnly(true);
    m_shown->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_shown);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("RecordingState"));
    layout->addWidget(m_state);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *insert = buttons->addButton(QStringLiteral("Insert"), QDialogButtonBox::AcceptRole);
    QPushButton *clear = buttons->addButton(QStringLiteral("Clear"), QDialogButtonBox::ResetRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    for (QPushButton *b : {insert, clear, cancel}) {
        // The buttons answer to the mouse alone, so Space and Enter stay keys to record.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    connect(insert, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // This also calls off an ending under way. If Enter is still held, its further repeats find no
    // press to withdraw and its release finds no key down, so neither adds text.
    connect(clear, &QPushButton::clicked, this, [this] {
        m_recording.clear();
        m_shown->clear();
        m_ending = Ending::None;
        m_state->clear();
    });
    layout->addWidget(buttons);
    resize(380, sizeHint().height());
}

// Tab and Backtab would move the focus, and shortcuts would run: every key is recorded instead.
bool RecordKeysDialog::event(QEvent *event)
{
    // An accepted ShortcutOverride makes Qt deliver the key as an ordinary KeyPress, which the
    // next branch takes.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QDialog::event(event);
}

void RecordKeysDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_ending = Ending::None;
    m_state->clear();
    grabKeyboard();
}

void RecordKeysDialog::hideEvent(QHideEvent *event)
{
    // Accepting and rejecting both hide the dialog, so the grab ends whichever way it closes.
    releaseKeyboard();
    QDialog::hideEvent(event);
}

void RecordKeysDialog::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    const int key = physicalKey(event);
    if (m_ending != Ending::None)
        return;
    // Enter or Esc held down, with nothing pressed since: its press is taken
    // back, and the dialog ends when it comes up, so that none of its repeats
    // reach the command box.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // withdrawPress changes the recording, so it is asked last. After "a", pressing Enter shows
    // "a¬cr"; the first repeat brings back "a" and sets the ending. If another key went down after
    // Enter, the withdrawal fails and Enter stays recorded as held.
    if (event->isAutoRepeat() && (enter || event->key() == Qt::Key_Escape) && m_recording.withdrawPress(key)) {
        m_ending = enter ? Ending::Insert : Ending::Cancel;
        m_endingKey = key;
        m_state->setText(enter ? QStringLiteral("Let go of Enter to insert.")
                               : QStringLiteral("Let go of Esc to cancel."));
        m_shown->setText(m_recording.text());
        return;
    }
    m_recording.press(key, event->key(), int(event->modifiers()), event->text(), event->isAutoRepeat());
    m_shown->setText(m_recording.text());
}

void RecordKeysDialog::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    if (m_ending != Ending::None) {
        // Releases of other keys, and those a platform reports as part of auto-repeat, do not end
        // the dialog.
        if (physicalKey(event) == m_endingKey && !event->isAutoRepeat())
            m_ending == Ending::Insert ? accept() : reject();
        return;
    }
    m_recording.release(physicalKey(event), event->isAutoRepeat());
    m_shown->setText(m_recording.text());
}
