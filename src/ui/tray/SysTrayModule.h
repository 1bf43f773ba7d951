#pragma once
// The notification-area icon of the main window, its pop-up menu, hiding and
// showing the window, and the exit sequence.

#include "recognition/Modes.h"

#include <QIcon>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class Form1;

class SysTrayModule {
public:
    // The mouse messages of the icon that the program acts on.
    static constexpr int LeftButtonUp = 514;
    static constexpr int LeftButtonDoubleClick = 515;
    static constexpr int RightButtonUp = 517;

    explicit SysTrayModule(Form1 &form);
    ~SysTrayModule();

    // Adds the icon; when it is already there nothing changes.
    void AddTrayIcon();
    void removeTrayIcon();
    bool iconVisible() const;
    // The icon's picture and tooltip tell the mode.
    void showMode(ProgramMode mode);
    // The icon's tooltip (StatusText::trayToolTip).
    void showToolTip(const QString &tip);
    QSystemTrayIcon *icon() const { return m_icon.get(); }

    // Acts on one mouse message of the icon (514, 515, 517; others do nothing).
    void trayMessage(int message);
    static int messageOf(QSystemTrayIcon::ActivationReason reason);

    void MnuHideTellwick_Click();
    void MnuRShowTellwick_Click();
    void MnuExit_Click();
    // The close request: hides unless Exit asked for it; then the exit sequence.
    // Returns true when the window may close.
    bool Form_Unload();

    // Ends the process at once; tests replace it.
    void setProcessEnd(std::function<void()> end) { m_endProcess = std::move(end); }
    // Whether the desktop has a notification area; tests replace it.
    void setTrayAvailable(std::function<bool()> available) { m_trayAvailable = std::move(available); }

private:
    void showTrayMenu();
    // Visible and not minimised.
    bool windowShown() const;
    // Shows the window, out of a minimised state too, in front and active.
    void showWindow();
    // Hides the window where the tray icon can bring it back; without a
    // notification area it is minimised instead, so the desktop can.
    void hideWindow();

    Form1 &m_form;
    ProgramMode m_mode = ProgramMode::Editor;
    QString m_toolTip;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::function<void()> m_endProcess;
    std::function<bool()> m_trayAvailable;
};
