#pragma once
// The Microphone menu of the main window: lists the input devices when it
// opens, keeps the choice in Microphone.dat and hands it to the speech list
// box, which listens to it from the next Hands Free on. Its Sensitivity
// submenu does the same for how readily a phrase is taken, in Sensitivity.dat.

#include "ui/microphone/MicrophoneChoice.h"
#include "ui/microphone/SensitivityChoice.h"

#include <QObject>
#include <QString>

class QActionGroup;
class QMenu;
class Form1;

class MicrophoneMenu : public QObject {
    Q_OBJECT
public:
    MicrophoneMenu(Form1 &form, QMenu *menu);

    // At start: reads the choice; a chosen device that is gone falls back to
    // the default, and the user is told once.
    void load();
    // Before Hands Free listens: the same check, for a device that went away since.
    void checkDevice();
    const MicrophoneChoice &choice() const { return m_choice; }
    const SensitivityChoice &sensitivity() const { return m_sensitivity; }
    QMenu *sensitivityMenu() const { return m_sensitivityMenu; }

private:
    void fill();
    void choose(const InputDevice &device);
    void chooseSensitivity(int step);
    void fillSensitivity();
    QString filePath() const;
    void tellSaveFailure(const QString &path, const QString &what, const QString &error);

    Form1 &m_form;
    QMenu *m_menu;
    QActionGroup *m_group;
    MicrophoneChoice m_choice;
    QMenu *m_sensitivityMenu;
    QActionGroup *m_sensitivityGroup;
    SensitivityChoice m_sensitivity;
    bool m_saveFailureTold = false;
};
