#pragma once
// The "Record Keys..." dialog of the command box: the keys pressed while it is
// up become command text (KeyRecording), shown as it grows. A tap of any key is
// recorded, Enter and Esc too; Enter held until it repeats, then let go of,
// inserts ("Insert" hands the text to the command box), Esc held cancels, as do
// the buttons. A held key alone is recorded as its tap, so holding one of the
// two is free to mean the end.

#include "ui/commands/KeyRecording.h"

#include <QDialog>

class QLabel;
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
    enum class Ending { None, Insert, Cancel }; // Enter or Esc held, not yet let go of
    KeyRecording m_recording;
    QLineEdit *m_shown = nullptr;
    QLabel *m_state = nullptr;
    Ending m_ending = Ending::None;
    int m_endingKey = 0;
};
