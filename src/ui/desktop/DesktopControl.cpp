/*
 * Lets a desktop-wide key and the program with the focus steer listening. The key either toggles
 * Hands Free or, with push to talk, opens the audio gate while it is held; a change of focus can
 * select another profile and start Hands Free again with it. start() connects the backends, loads
 * the kept settings and puts the key into force through applyKey(), which later changes of the key
 * use too. The mode itself is read from the form's menu, and changed by calling the same handlers
 * the menu has.
 */
#include "ui/desktop/DesktopControl.h"

#include "history/DataFolder.h"
#include "playback/held/KeysDown.h"
#include "recognition/Modes.h"
#include "recognition/SpeechListBox.h"
#include "ui/General.h"
#include "ui/MessageBox.h"
#include "ui/desktop/ListeningKeyDialog.h"
#include "ui/desktop/ProgramDialog.h"
#include "ui/window/Form1.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

DesktopControl::DesktopControl(Form1 &form) : m_form(form) {}

// The hook captures this, so it must not outlive the object.
DesktopControl::~DesktopControl()
{
    playback::keysDown().removeOwnKeyHook(m_ownKeyHook);
}

// Backends handed over before start() are used as they are, since start() creates just those that
// are still empty.
void DesktopControl::useBackends(std::unique_ptr<GlobalHotkey> hotkey, std::unique_ptr<FocusWatcher> watcher)
{
    m_hotkey = std::move(hotkey);
    m_watcher = std::move(watcher);
}

void DesktopControl::start()
{
    if (!m_hotkey)
        m_hotkey = createGlobalHotkey();
    if (!m_watcher)
        m_watcher = createFocusWatcher();
    connect(m_hotkey.get(), &GlobalHotkey::pressed, this, &DesktopControl::onKeyPressed);
    connect(m_hotkey.get(), &GlobalHotkey::released, this, &DesktopControl::onKeyReleased);
    connect(m_watcher.get(), &FocusWatcher::focusChanged, this, &DesktopControl::onFocusChanged);
    m_hotkey->setRepeatFile(m_form.general().dataFile(datafolder::KeyRepeatFile));
    m_hotkey->setTakenKeyFile(m_form.general().dataFile(datafolder::ListeningKeyTakenFile));
    // Tellwick's own playback of the key (a command's ¬fz) reaches the program
    // with the focus and does not switch the mode.
    m_ownKeyHook = playback::keysDown().addOwnKeyHook([this](std::uint8_t virtualKey, bool down) {
        const NamedKey *key = findListeningKey(m_setting.key);
        if (!key || key->windowsVirtualKey != virtualKey)
            return;
        // The count lets overlapping presses nest: down, down, up, up suspends the hotkey at the
        // first down and resumes it at the last up. An up with no counted down before it is
        // ignored.
        if (down && !m_ownKeyDown++)
            m_hotkey->suspend();
        else if (!down && m_ownKeyDown > 0 && !--m_ownKeyDown)
            m_hotkey->resume();
    });
    const QString programsFile = m_form.general().dataFile(datafolder::ProgramProfilesFile);
    // A file that is refused brings a warning, and the start goes on.
    if (const QString refused = m_programs.load(programsFile); !refused.isEmpty())
        showWarning(&m_form, refused);
    QString keyRefused;
    m_setting = loadListeningKey(m_form.general().dataFile(datafolder::ListeningKeyFile), &keyRefused);
    if (!keyRefused.isEmpty())
        showWarning(&m_form, keyRefused);
    if (const QString error = applyKey(); !error.isEmpty())
        showWarning(&m_form, error);
    // Started last, so the program profiles and the key setting are loaded before this call sets
    // the watcher going.
    m_watcher->start();
}

void DesktopControl::setPushToTalkObserver(std::function<void(const QString &, bool)> observer)
{
    m_pushObserver = std::move(observer);
    // The observer is told the present state at once, so one set after start() does not have to
    // wait for the next change.
    if (m_pushObserver)
        m_pushObserver(m_pushKey, m_pushHeld);
}

void DesktopControl::pushToTalkChanged(const QString &key, bool held)
{
    m_pushKey = key;
    m_pushHeld = held;
    if (m_pushObserver)
        m_pushObserver(key, held);
}

// Puts m_setting into force and returns an error text, empty on success or when there is no key.
// The old grab is let go of first, so it needs a hotkey backend in place.
QString DesktopControl::applyKey()
{
    m_hotkey->release();
    const bool pushToTalk = !m_setting.key.isEmpty() && m_setting.use == ListeningKeyUse::PushToTalk;
    // With push to talk, Hands Free hears nothing until the key is held.
    m_form.ObWord2->setAudioGate(!pushToTalk);
    const NamedKey *key = findListeningKey(m_setting.key);
    if (!key) {
        pushToTalkChanged({}, false);
        return {};
    }
    const QString error = m_hotkey->grab(*key, pushToTalk);
    // Without the grab no key press could open the gate, and Hands Free would stay deaf; so it is
    // opened for good.
    if (!error.isEmpty())
        m_form.ObWord2->setAudioGate(true);
    // The observer gets a key name only when push to talk is really in force; an empty name stands
    // for every other case.
    pushToTalkChanged(pushToTalk && error.isEmpty() ? m_setting.key : QString(), false);
    return error;
}

QString DesktopControl::setListeningKey(const ListeningKeySetting &setting)
{
    m_setting = setting;
    // The two-argument arg() fills both places in one pass, so a path that itself contains "%2" is
    // left as it is.
    if (const std::optional<QString> error =
            saveListeningKey(m_form.general().dataFile(datafolder::ListeningKeyFile), setting))
        return QStringLiteral("The listening key could not be kept in \"%1\": %2")
            .arg(QDir::toNativeSeparators(m_form.general().dataFile(datafolder::ListeningKeyFile)), *error);
    return applyKey();
}

QString DesktopControl::setProgramOf(const QString &profile, const QString &program)
{
    if (const std::optional<QString> error =
            m_programs.change(m_form.general().dataFile(datafolder::ProgramProfilesFile), profile, program.trimmed()))
        return QStringLiteral("The program of the App/Game could not be kept in \"%1\": %2")
            .arg(QDir::toNativeSeparators(m_form.general().dataFile(datafolder::ProgramProfilesFile)), *error);
    return {};
}

bool DesktopControl::handsFree() const
{
    // Read from the menu each time instead of from a copy kept here, so a mode changed by the user
    // is seen too.
    return m_form.MnuHandsFree->isChecked();
}

bool DesktopControl::fileOpen() const
{
    return m_form.MnuActions->menuAction()->isVisible();
}

void DesktopControl::tell(const QString &text)
{
    if (m_tell)
        m_tell(text);
}

// With Toggle, a press turns Hands Free off if it is on and otherwise starts it. With push to
// talk, a press starts it if need be and then opens the gate, but never turns it off.
void DesktopControl::onKeyPressed()
{
    // A dialog of Tellwick's is waiting for an answer (a name, a question, a
    // voice being recorded for training): the mode is not switched under it.
    if (!fileOpen() || QApplication::activeModalWidget())
        return;
    if (m_setting.use == ListeningKeyUse::Toggle && handsFree()) {
        m_form.modes().MnuDisable_Click();
        return;
    }
    if (!handsFree()) {
        // The key was pressed in a program: Hands Free starts with its profile.
        const QStringList focused = m_watcher->focusedProgram();
        // The watcher is asked afresh, and the names from the last focus change serve when it has
        // no answer. The profile is selected before Hands Free starts, so that it starts with that
        // profile.
        selectProfileOf(focused.isEmpty() ? m_focused : focused);
        m_form.modes().MnuHandsFree_Click();
    }
    if (m_setting.use == ListeningKeyUse::Toggle)
        return;
    if (handsFree()) { // not refused for an empty word list
        m_form.ObWord2->setAudioGate(true);
        pushToTalkChanged(m_pushKey, true);
    }
}

// Leaves out the checks of onKeyPressed(), so the gate also closes when the key comes up while a
// dialog is open. Hands Free stays on, ready for the next press.
void DesktopControl::onKeyReleased()
{
    if (m_setting.use == ListeningKeyUse::PushToTalk && !m_setting.key.isEmpty()) {
        m_form.ObWord2->setAudioGate(false);
        pushToTalkChanged(m_pushKey, false);
    }
}

void DesktopControl::onFocusChanged(const QStringList &programNames)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    bool own = false;
    for (const QString &name : programNames)
        own = own || ProgramProfiles::sameProgram(name, self);
    m_focused = programNames;
    // m_focused can name this program itself, but m_lastForeign keeps the last other one, which
    // MnuProgram_Click() hands to its dialog when this window is in front.
    if (!own)
        m_lastForeign = programNames;
    if (!handsFree() || own)
        return;
    // Empty also when the right profile is already selected, so moving between windows of one
    // program does not restart Hands Free.
    const QString profile = selectProfileOf(programNames);
    if (profile.isEmpty())
        return;
    // As if the user had selected the profile and chosen Hands Free again.
    m_form.modes().MnuHandsFree_Click();
    tell(QStringLiteral("Switched to \"%1\" for %2").arg(profile, programNames.value(0)));
}

QString DesktopControl::selectProfileOf(const QStringList &programNames)
{
    // Collected in row order, so a profile's index in this list is also its row in ObApp.
    QStringList profiles;
    for (int i = 0; i < m_form.ObApp->count(); ++i)
        profiles << m_form.ObApp->item(i)->text();
    const QString profile = m_programs.profileFor(programNames, profiles);
    if (profile.isEmpty() || profile == m_form.ObApp->selectedText())
        return {};
    m_form.ObApp->selectIndex(static_cast<int>(profiles.indexOf(profile)));
    m_form.ObApp_KeyUp();
    return profile;
}

void DesktopControl::updateMenu()
{
    // -1 means that no profile is selected, and then there is nothing to link a program to.
    m_form.MnuProgram->setEnabled(m_form.MnuDisable->isChecked() && m_form.ObApp->selectedIndex() != -1);
}

void DesktopControl::MnuListeningKey_Click()
{
    ListeningKeyDialog dialog(&m_form);
    dialog.setSetting(m_setting);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const QString error = setListeningKey(dialog.setting()); !error.isEmpty())
        showWarning(&m_form, error);
}

void DesktopControl::MnuProgram_Click()
{
    // Held as a copy, so the chosen program goes to the profile the dialog was opened for,
    // whatever is selected by then.
    const QString profile = m_form.ObApp->selectedText();
    if (profile.isEmpty())
        return;
    ProgramDialog dialog(&m_form);
    dialog.setProfile(profile, m_programs.programOf(profile), m_lastForeign);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const QString error = setProgramOf(profile, dialog.program()); !error.isEmpty())
        showWarning(&m_form, error);
}
