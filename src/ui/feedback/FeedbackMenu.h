#pragma once
// The Actions menu's Feedback submenu: Sounds and Spoken Reply, each turned on
// and off by itself, kept in Feedback.dat; and the wiring of the player to
// Hands Free: what it plays on, and the recogniser deaf while it plays.

#include "ui/feedback/FeedbackPlayer.h"

#include <QObject>
#include <QString>

class Form1;
class QAction;
class QMenu;

class FeedbackMenu : public QObject {
    Q_OBJECT
public:
    FeedbackMenu(Form1 &form, QMenu *menu, QAction *sounds, QAction *spokenReply);

    // At start: reads the choice; a file with lines it does not understand is told of once.
    void load();
    FeedbackPlayer &player() { return m_player; }

    // The events of Hands Free, from the main window.
    void commandSent(const QString &phrase);
    void heard(const QString &words, bool accepted);
    void pushToTalk(const QString &key, bool held);

private:
    // Just before the menu opens: the checks, and whether a voice can speak here.
    void update();
    void choose(const FeedbackChoice &choice);
    QString filePath() const;

    Form1 &m_form;
    QMenu *m_menu;
    QAction *m_sounds;
    QAction *m_spokenReply;
    QString m_spokenReplyCaption;
    FeedbackPlayer m_player;
    bool m_keyHeld = false;
    bool m_saveFailureTold = false;
};
