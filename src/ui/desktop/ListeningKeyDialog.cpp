/*
 * Lets the user choose a key from a combo box or by pressing it, and choose between toggling and
 * push to talk. A setting goes into the widgets through setSetting and is read back from them by
 * setting, so no copy of it is kept. Both ways of choosing a key end in the combo box. The only
 * other state is the flag that makes keyPressEvent take the next key as the choice.
 */
#include "ui/desktop/ListeningKeyDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Must stay the first row of the combo box: setting() recognises "no key" by index 0, not by this
// text.
const QString NoKey = QStringLiteral("(none)");
}

ListeningKeyDialog::ListeningKeyDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Listening Key"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("A key that works in every window, also in the game:"), this));
    auto *row = new QHBoxLayout;
    m_key = new QComboBox(this);
    m_key->addItem(NoKey);
    for (const NamedKey &key : listeningKeys())
        m_key->addItem(QLatin1String(key.name));
    row->addWidget(m_key, 1);
    m_press = new QPushButton(QStringLiteral("&Press a Key..."), this);
    row->addWidget(m_press);
    layout->addLayout(row);
    m_pushToTalk = new QCheckBox(QStringLiteral("Push to &talk: Hands Free listens only while the key is held"), this);
    layout->addWidget(m_pushToTalk);
    layout->addWidget(
        new QLabel(QStringLiteral("Without push to talk, the key switches between Editor and Hands Free."), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_press, &QPushButton::clicked, this, [this] {
        m_waitingForKey = true;
        m_press->setText(QStringLiteral("Press it now..."));
        // Key presses go to the widget with the focus, so the dialog takes it from the button;
        // otherwise Space, for instance, would click the button again.
        setFocus();
    });
}

void ListeningKeyDialog::setSetting(const ListeningKeySetting &setting)
{
    // findText gives -1 for a name that is not in the list; row 0 is then chosen, and setting()
    // returns an empty key.
    const int index = m_key->findText(setting.key.isEmpty() ? NoKey : setting.key);
    m_key->setCurrentIndex(index < 0 ? 0 : index);
    m_pushToTalk->setChecked(setting.use == ListeningKeyUse::PushToTalk);
}

ListeningKeySetting ListeningKeyDialog::setting() const
{
    ListeningKeySetting setting;
    if (m_key->currentIndex() > 0)
        setting.key = m_key->currentText();
    setting.use = m_pushToTalk->isChecked() ? ListeningKeyUse::PushToTalk : ListeningKeyUse::Toggle;
    return setting;
}

void ListeningKeyDialog::keyPressEvent(QKeyEvent *event)
{
    // Outside the waiting state the base class keeps its handling of Enter and Escape. While
    // waiting, a single press ends the wait, and Escape does not close the dialog.
    if (!m_waitingForKey) {
        QDialog::keyPressEvent(event);
        return;
    }
    m_waitingForKey = false;
    m_press->setText(QStringLiteral("&Press a Key..."));
    // A key without an entry gives null, and the earlier selection stays.
    if (const NamedKey *key = listeningKeyForQtKey(event->key()))
        m_key->setCurrentIndex(m_key->findText(QLatin1String(key->name)));
    event->accept();
}
