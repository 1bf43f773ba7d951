#include "ui/microphone/MicrophoneMenu.h"

#include "history/DataFolder.h"
#include "recognition/SpeechListBox.h"
#include "ui/General.h"
#include "ui/MessageBox.h"
#include "ui/window/Form1.h"

#include <QActionGroup>
#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <QMenu>

namespace {

InputDevice inputDevice(const QAudioDevice &d)
{
    return {d.id(), d.description()};
}

QList<InputDevice> inputDevices()
{
    QList<InputDevice> inputs;
    for (const QAudioDevice &d : QMediaDevices::audioInputs())
        inputs.append(inputDevice(d));
    return inputs;
}

} // namespace

MicrophoneMenu::MicrophoneMenu(Form1 &form, QMenu *menu) : m_form(form), m_menu(menu), m_group(new QActionGroup(menu))
{
    connect(m_menu, &QMenu::aboutToShow, this, &MicrophoneMenu::fill);
}

QString MicrophoneMenu::filePath() const
{
    return m_form.general().dataFile(datafolder::MicrophoneFile);
}

void MicrophoneMenu::load()
{
    if (const QString refused = m_choice.load(filePath()); !refused.isEmpty())
        showWarning(&m_form, refused);
    checkDevice();
}

void MicrophoneMenu::checkDevice()
{
    const QString message = m_choice.fallBackIfGone(inputDevices());
    m_form.ObWord2->setInputDevice(m_choice.deviceId());
    if (!message.isEmpty())
        showWarning(&m_form, message);
}

void MicrophoneMenu::fill()
{
    m_menu->clear();
    const QList<InputDevice> inputs = inputDevices();
    const QAudioDevice systemDefault = QMediaDevices::defaultAudioInput();
    const QList<MicrophoneEntry> entries =
        m_choice.menuEntries(inputs, systemDefault.isNull() ? InputDevice{} : inputDevice(systemDefault));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const MicrophoneEntry &entry = entries[i];
        if (i == 1)
            m_menu->addSeparator(); // the default apart from the devices
        QAction *action = m_menu->addAction(entry.caption);
        action->setCheckable(entry.enabled);
        action->setChecked(entry.checked);
        action->setEnabled(entry.enabled);
        action->setActionGroup(m_group);
        const InputDevice device{entry.id, entry.caption};
        connect(action, &QAction::triggered, this, [this, device] { choose(device); });
    }
}

void MicrophoneMenu::choose(const InputDevice &device)
{
    if (device.id.isEmpty())
        m_choice.chooseDefault();
    else
        m_choice.choose(device);
    m_form.ObWord2->setInputDevice(m_choice.deviceId());
    const QString error = m_choice.save(filePath());
    if (!error.isEmpty() && !m_saveFailureTold) {
        m_saveFailureTold = true;
        showWarning(&m_form, QStringLiteral("Tellwick could not write its choice of microphone to \"%1\" (%2). The "
                                            "choice holds until Tellwick ends.")
                                 .arg(QDir::toNativeSeparators(filePath()), error));
    }
}
