#pragma once
// The Microphone menu of the main window: lists the input devices when it
// opens, keeps the choice in Microphone.dat and hands it to the speech list
// box, which listens to it from the next Hands Free on.

#include "ui/microphone/MicrophoneChoice.h"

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

private:
    void fill();
    void choose(const InputDevice &device);
    QString filePath() const;

    Form1 &m_form;
    QMenu *m_menu;
    QActionGroup *m_group;
    MicrophoneChoice m_choice;
    bool m_saveFailureTold = false;
};
