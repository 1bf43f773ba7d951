#pragma once
// Choosing the listening key: from the list, or by pressing it; and whether it
// toggles Hands Free or is held to talk.

#include "ui/desktop/ListeningKey.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

class ListeningKeyDialog : public QDialog {
    Q_OBJECT
public:
    explicit ListeningKeyDialog(QWidget *parent = nullptr);

    void setSetting(const ListeningKeySetting &setting);
    ListeningKeySetting setting() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QComboBox *m_key = nullptr;
    QCheckBox *m_pushToTalk = nullptr;
    QPushButton *m_press = nullptr;
    bool m_waitingForKey = false;
};
