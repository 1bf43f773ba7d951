#pragma once
// The one-line command box: reports Enter (which it swallows), focus and mouse movement.

#include <QLineEdit>

class CommandBox : public QLineEdit {
    Q_OBJECT
public:
    explicit CommandBox(QWidget *parent = nullptr);

signals:
    void enterPressed();
    void focusGained();
    void mouseMoved();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
