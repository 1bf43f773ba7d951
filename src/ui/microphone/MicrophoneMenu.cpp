/*
 * Fills the microphone menu afresh each time it opens and carries a choice made there to the
 * speech list box and to a file. At start, load() reads both choices and ends in checkDevice(),
 * which hands over the device after dropping one that is gone. A click goes through choose() or
 * chooseSensitivity(): the choice object first, then the list box, then the file. Failures to
 * write share one flag, so one warning covers them.
 */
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

MicrophoneMenu::MicrophoneMenu(Form1 &form, QMenu *menu)
    : m_form(form), m_menu(menu), m_group(new QActionGroup(menu)),
      m_sensitivityMenu(new QMenu(QStringLiteral("&Sensitivity"), &form)),
      m_sensitivityGroup(new QActionGroup(m_sensitivityMenu))
{
    connect(m_menu, &QMenu::aboutToShow, this, &MicrophoneMenu::fill);
    const QStringList captions = SensitivityChoice::captions();
    // Steps count from 1 and captions from 0: step 3 takes captions.at(2). Each action captures
    // its own step.
    for (int step = 1; step <= int(captions.size()); ++step) {
        QAction *action = m_sensitivityMenu->addAction(captions.at(step - 1));
        action->setCheckable(true);
        action->setActionGroup(m_sensitivityGroup);
        connect(action, &QAction::triggered, this, [this, step] { chooseSensitivity(step); });
    }
    connect(m_sensitivityMenu, &QMenu::aboutToShow, this, &MicrophoneMenu::fillSensitivity);
}

QString MicrophoneMenu::filePath() const
{
    return m_form.general().dataFile(datafolder::MicrophoneFile);
}

void MicrophoneMenu::load()
{
    if (const QString refused = m_choice.load(filePath()); !refused.isEmpty())
        showWarning(&m_form, refused);
    m_sensitivity.load(m_form.general().dataFile(datafolder::SensitivityFile));
    m_form.ObWord2->setSensitivity(m_sensitivity.step());
    fillSensitivity();
    // Needed even when the device is present: checkDevice() is what hands the loaded device to the
    // list box.
    checkDevice();
}

void MicrophoneMenu::checkDevice()
{
    // May reset m_choice, so it must run before deviceId() is read. The choice is not saved here,
    // so the file keeps the device that is gone.
    const QString message = m_choice.fallBackIfGone(inputDevices());
    m_form.ObWord2->setInputDevice(m_choice.deviceId());
    if (!message.isEmpty())
        showWarning(&m_form, message);
}

void MicrophoneMenu::fill()
{
    // The sensitivity submenu belongs to the form, not to this menu, so clear() takes it out
    // without deleting it, and it can be added again below.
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
        // A greyed entry is not checkable, so it shows no mark.
        action->setCheckable(entry.enabled);
        action->setChecked(entry.checked);
        action->setEnabled(entry.enabled);
        action->setActionGroup(m_group);
        const InputDevice device{entry.id, entry.caption};
        connect(action, &QAction::triggered, this, [this, device] { choose(device); });
    }
    m_menu->addSeparator();
    m_menu->addMenu(m_sensitivityMenu);
}

void MicrophoneMenu::fillSensitivity()
{
    // The order of the actions is the order of the steps: the action at index 2 is marked for step
    // 3.
    const QList<QAction *> actions = m_sensitivityMenu->actions();
    for (qsizetype i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(int(i) + 1 == m_sensitivity.step());
}

void MicrophoneMenu::chooseSensitivity(int step)
{
    m_sensitivity.choose(step);
    fillSensitivity();
    m_form.ObWord2->setSensitivity(m_sensitivity.step());
    const QString path = m_form.general().dataFile(datafolder::SensitivityFile);
    if (const QString error = m_sensitivity.save(path); !error.isEmpty())
        tellSaveFailure(path, QStringLiteral("sensitivity"), error);
}

void MicrophoneMenu::tellSaveFailure(const QString &path, const QString &what, const QString &error)
{
    // The flag serves both files: after a warning about the microphone, a failure to write the
    // sensitivity is not told.
    if (m_saveFailureTold)
        return;
    m_saveFailureTold = true;
    showWarning(&m_form, QStringLiteral("Tellwick could not write its choice of %1 to \"%2\" (%3). The "
                                        "choice holds until Tellwick ends.")
                             .arg(what, QDir::toNativeSeparators(path), error));
}

void MicrophoneMenu::choose(const InputDevice &device)
{
    if (device.id.isEmpty())
        m_choice.chooseDefault();
    else
        m_choice.choose(device);
    // Handed over before saving, so the choice holds for this run even if the file cannot be
    // written.
    m_form.ObWord2->setInputDevice(m_choice.deviceId());
    if (const QString error = m_choice.save(filePath()); !error.isEmpty())
        tellSaveFailure(filePath(), QStringLiteral("microphone"), error);
}
