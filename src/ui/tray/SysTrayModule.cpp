#include "ui/tray/SysTrayModule.h"

#include "common/ExitActions.h"
#include "recognition/Modes.h"
#include "ui/General.h"
#include "ui/status/StatusText.h"
#include "ui/tray/ModeIcon.h"
#include "ui/window/Form1.h"

#include <QCoreApplication>
#include <QCursor>

#include <cstdlib>

SysTrayModule::SysTrayModule(Form1 &form)
    : m_form(form), m_endProcess([] { std::_Exit(0); }), m_trayAvailable(&QSystemTrayIcon::isSystemTrayAvailable)
{
}

SysTrayModule::~SysTrayModule() = default;

void SysTrayModule::AddTrayIcon()
{
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>(modeIcon(m_form.windowIcon(), m_mode));
        m_icon->setToolTip(m_toolTip.isEmpty() ? StatusText::trayTip() : m_toolTip);
        QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, &m_form,
                         [this](QSystemTrayIcon::ActivationReason reason) { trayMessage(messageOf(reason)); });
    }
    m_icon->show();
}

void SysTrayModule::showMode(ProgramMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (m_icon) {
        m_icon->setIcon(modeIcon(m_form.windowIcon(), m_mode));
    }
}

void SysTrayModule::showToolTip(const QString &tip)
{
    if (tip == m_toolTip)
        return;
    m_toolTip = tip;
    if (m_icon)
        m_icon->setToolTip(tip);
}

void SysTrayModule::removeTrayIcon()
{
    if (m_icon)
        m_icon->hide();
}

bool SysTrayModule::iconVisible() const
{
    return m_icon && m_icon->isVisible();
}

int SysTrayModule::messageOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return LeftButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return LeftButtonDoubleClick;
    case QSystemTrayIcon::Context:
        return RightButtonUp;
    default:
        return 0;
    }
}

void SysTrayModule::trayMessage(int message)
{
    switch (message) {
    case LeftButtonUp:
        showWindow();
        if (m_form.isEnabled()) // a disabled window cannot take the focus
            m_form.setFocus();
        break;
    case LeftButtonDoubleClick:
        showWindow();
        break;
    case RightButtonUp:
        m_form.activateWindow();
        showTrayMenu();
        break;
    default:
        break;
    }
}

void SysTrayModule::showTrayMenu()
{
    m_form.MnuRShowTellwick->setText(windowShown() ? QStringLiteral("Hide Tellwick")
                                                   : QStringLiteral("Restore Tellwick"));
    m_form.MnuIconRightClick->popup(QCursor::pos());
}

bool SysTrayModule::windowShown() const
{
    return m_form.isVisible() && !m_form.isMinimized();
}

void SysTrayModule::showWindow()
{
    // A window the desktop minimised (through a minimise button its window
    // manager draws, or a task list) is shown by leaving that state; show()
    // alone keeps it minimised, also after a hide.
    m_form.setWindowState(m_form.windowState() & ~Qt::WindowMinimized);
    m_form.show();
    m_form.raise();
    m_form.activateWindow();
}

void SysTrayModule::hideWindow()
{
    if (m_trayAvailable()) {
        m_form.hide();
        return;
    }
    // The window has no minimise button of its own, and some window managers
    // refuse to minimise a window without one.
    if (!m_form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint))
        m_form.setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    m_form.showMinimized();
}

void SysTrayModule::MnuHideTellwick_Click()
{
    hideWindow();
}

void SysTrayModule::MnuRShowTellwick_Click()
{
    if (windowShown())
        hideWindow();
    else
        showWindow();
}

void SysTrayModule::MnuExit_Click()
{
    m_form.state().ExitRequested = true;
    m_form.close();
}

bool SysTrayModule::Form_Unload()
{
    if (!m_form.state().ExitRequested) {
        hideWindow();
        return false;
    }
    removeTrayIcon();
    m_form.modes().MnuDisable_Click();
    General &general = m_form.general();
    general.WriteLog(general.stampedLine(QStringLiteral("Tellwick closed on ")));
    for (int i = 0; i < 4; ++i)
        general.WriteLog(QString());
    // The process ends at once: keys a playback holds (Exit can come in its
    // yields) go up first, and the listening key repeats again.
    exitactions::runAll();
    m_endProcess();
    return true;
}
