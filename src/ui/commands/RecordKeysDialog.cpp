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
    return event->nativeScanCode() != 0 ? int(event->nativeScanCode()) : 0x1000000 | event->key();
}

} // namespace

RecordKeysDialog::RecordKeysDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Record Keys"));
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(QStringLiteral("Press the keys the command is to type, as you would in the game: "
                                             "chords with Ctrl, Alt or the Windows key, and keys held down while "
                                             "others are pressed. Then click Insert."),
                              this);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    m_shown = new QLineEdit(this);
    m_shown->setObjectName(QStringLiteral("RecordedKeys"));
    m_shown->setAccessibleName(QStringLiteral("Recorded keys"));
    m_shown->setReadOnly(true);
    m_shown->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_shown);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *insert = buttons->addButton(QStringLiteral("Insert"), QDialogButtonBox::AcceptRole);
    QPushButton *clear = buttons->addButton(QStringLiteral("Clear"), QDialogButtonBox::ResetRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    for (QPushButton *b : {insert, clear, cancel}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    connect(insert, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, [this] {
        m_recording.clear();
        m_shown->clear();
    });
    layout->addWidget(buttons);
    resize(380, sizeHint().height());
}

// Tab and Backtab would move the focus, and shortcuts would run: every key is recorded instead.
bool RecordKeysDialog::event(QEvent *event)
{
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
    grabKeyboard();
}

void RecordKeysDialog::hideEvent(QHideEvent *event)
{
    releaseKeyboard();
    QDialog::hideEvent(event);
}

void RecordKeysDialog::keyPressEvent(QKeyEvent *event)
{
    m_recording.press(physicalKey(event), event->key(), int(event->modifiers()), event->text(), event->isAutoRepeat());
    m_shown->setText(m_recording.text());
    event->accept();
}

void RecordKeysDialog::keyReleaseEvent(QKeyEvent *event)
{
    m_recording.release(physicalKey(event), event->isAutoRepeat());
    m_shown->setText(m_recording.text());
    event->accept();
}
