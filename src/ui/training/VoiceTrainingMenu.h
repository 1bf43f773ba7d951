#pragma once
// Train My Voice and Forget My Voice of the Actions menu: the trained voice
// kept among the user's files, handed to the speech list box, which listens
// with it from the next Hands Free on.

#include <QObject>
#include <QString>

class Form1;

class VoiceTrainingMenu : public QObject {
    Q_OBJECT
public:
    explicit VoiceTrainingMenu(Form1 &form);

    // At start: a complete trained voice in the user's folder is used.
    void load();
    // Opens the training dialog (not modal to the program's timers).
    void MnuTrainVoice_Click();
    void MnuForgetVoice_Click();
    // The menu items' states, just before the Actions menu opens.
    void updateItems();

    QString folder() const;
    bool hasTrainedVoice() const;

signals:
    // The voice that the next Hands Free listens with has changed.
    void voiceChanged();

private:
    // Hands the trained voice, or the shipped model when there is none, to the speech list box.
    void apply();

    Form1 &m_form;
};
