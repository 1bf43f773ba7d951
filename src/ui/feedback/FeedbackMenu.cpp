/*
 * Joins the two menu items, the choice file, the player and the main form. The player holds the
 * current choice: a click copies it, changes one switch and passes it to choose, which saves it,
 * applies it and redraws the items. In the other direction, the player's deaf signal is passed on
 * to the form's recogniser.
 */
#include "ui/feedback/FeedbackMenu.h"

#include "history/DataFolder.h"
#include "recognition/SpeechListBox.h"
#include "ui/General.h"
#include "ui/MessageBox.h"
#include "ui/window/Form1.h"

#include <QAction>
#include <QDir>
#include <QMenu>

FeedbackMenu::FeedbackMenu(Form1 &form, QMenu *menu, QAction *sounds, QAction *spokenReply)
    : m_form(form), m_menu(menu), m_sounds(sounds), m_spokenReply(spokenReply),
      m_spokenReplyCaption(spokenReply->text()), m_player(createSpokenReply())
{
    m_sounds->setCheckable(true);
    m_spokenReply->setCheckable(true);
    connect(m_menu, &QMenu::aboutToShow, this, &FeedbackMenu::update);
    // triggered comes from the user's click and not from setChecked, so load and update can set
    // the checks without writing the file.
    connect(m_sounds, &QAction::triggered, this, [this](bool on) {
        FeedbackChoice choice = m_player.choice();
        choice.sounds = on;
        choose(choice);
    });
    connect(m_spokenReply, &QAction::triggered, this, [this](bool on) {
        FeedbackChoice choice = m_player.choice();
        choice.spokenReply = on;
        choose(choice);
    });
    // Tellwick does not hear its own sounds and reply.
    connect(&m_player, &FeedbackPlayer::deafChanged, this,
            [this](bool deaf) { m_form.ObWord2->setOwnSoundPlaying(deaf); });
}

QString FeedbackMenu::filePath() const
{
    return m_form.general().dataFile(datafolder::FeedbackFile);
}

void FeedbackMenu::load()
{
    const FeedbackLoad load = loadFeedbackChoice(filePath());
    // Set on the player directly, not through choose, which would write the file and lose the
    // refused lines.
    m_player.setChoice(load.choice);
    m_sounds->setChecked(load.choice.sounds);
    m_spokenReply->setChecked(load.choice.spokenReply);
    if (!load.refused.isEmpty())
        showWarning(&m_form, load.refused);
}

void FeedbackMenu::update()
{
    const FeedbackChoice &choice = m_player.choice();
    m_sounds->setChecked(choice.sounds);
    // Where no voice can speak, the item says why and cannot be chosen.
    const QString unavailable = m_player.spokenReplyUnavailable();
    m_spokenReply->setEnabled(unavailable.isEmpty());
    // Without a voice the item shows off, yet the saved choice is kept: with it on, a click on
    // Sounds still writes "Spoken reply: On".
    m_spokenReply->setChecked(choice.spokenReply && unavailable.isEmpty());
    // Built from the caption stored at construction, so reasons do not pile up as the menu is
    // opened again.
    m_spokenReply->setText(unavailable.isEmpty() ? m_spokenReplyCaption
                                                 : QStringLiteral("%1 (%2)").arg(m_spokenReplyCaption, unavailable));
}

void FeedbackMenu::choose(const FeedbackChoice &choice)
{
    const QString error = saveFeedbackChoice(filePath(), choice);
    m_player.setChoice(choice);
    update();
    if (!error.isEmpty() && !m_saveFailureTold) {
        m_saveFailureTold = true;
        showWarning(&m_form, QStringLiteral("Tellwick could not write its choice of feedback to \"%1\" (%2). The "
                                            "choice holds until Tellwick ends.")
                                 .arg(QDir::toNativeSeparators(filePath()), error));
    }
}

void FeedbackMenu::commandSent(const QString &phrase)
{
    m_player.commandSent(phrase);
}

void FeedbackMenu::heard(const QString &words, bool accepted)
{
    // A phrase Tellwick was not sure of; a sound without words gets no sound back.
    if (!accepted && !words.isEmpty() && m_form.MnuHandsFree->isChecked())
        m_player.notSure();
}

void FeedbackMenu::pushToTalk(const QString &key, bool held)
{
    const bool down = held && !key.isEmpty();
    if (down == m_keyHeld)
        return;
    // Recorded even with Hands Free off, so a key pressed before it is turned on still gives its
    // release sound after.
    m_keyHeld = down;
    if (m_form.MnuHandsFree->isChecked())
        m_player.pushToTalkKey(down);
}
