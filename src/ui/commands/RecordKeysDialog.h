#pragma once
// The "Record Keys..." dialog of the command box: the keys pressed while it is
// up become command text (KeyRecording), shown as it grows. Every key goes to
// the recording, Enter and Escape too, so the dialog is ended with the mouse:
// "Insert" hands the text to the command box, "Cancel" drops it.

#include "ui/commands/KeyRecording.h"

#include <QDialog>

class QLineEdit;

class RecordKeysDialog : public QDialog {
    Q_OBJECT
public:
    explicit RecordKeysDialog(QWidget *parent = nullptr);

    QString recorded() const { return m_recording.text(); }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    KeyRecording m_recording;
    QLineEdit *m_shown = nullptr;
};
