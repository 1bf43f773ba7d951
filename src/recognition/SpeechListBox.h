#pragma once
// The speech-enabled list box that stands where the word list is in Hands Free
// mode. It shows its phrases, listens for them while listening is on, and selects
// the phrase it hears. The program only calls the operations below and polls.

#include <QListWidget>
#include <QString>
#include <QStringList>

class SpeechListBox : public QListWidget {
    Q_OBJECT
public:
    explicit SpeechListBox(QWidget *parent = nullptr);
    ~SpeechListBox() override;

    // Shown in Hands Free, hidden in editor mode.
    void setShown(bool shown);
    // True when the program enters editor mode, false when it enters Hands Free.
    void setEditorMode(bool editor);
    bool editorMode() const { return m_editorMode; }
    // True: listen for the phrases held and select the phrase recognised.
    void setListening(bool listening);
    bool listening() const { return m_listening; }
    // Removes every phrase, and with them the selection.
    void clearPhrases();
    void addPhrase(const QString &phrase);
    QStringList phrases() const { return m_phrases; }
    // The selected phrase exactly as it was added; empty when none is selected.
    QString selectedPhrase() const;
    // The selection stays empty until another phrase is recognised.
    void clearSelection();

public slots:
    // Where a recogniser delivers what it heard: selects phrase number index.
    void selectRecognised(int index);

private:
    QStringList m_phrases;
    bool m_editorMode = true;
    bool m_listening = false;
};
