#pragma once
// The one-line command box: reports Enter (which it swallows), focus and mouse movement.

#include <QLineEdit>

class CommandBox : public QLineEdit {
    Q_OBJECT
public:
    explicit CommandBox(QWidget *parent = nullptr);

    // Inserts text at the cursor, in place of nothing (the box's selection stays as text).
    void insertAtCursor(const QString &text);
    // The dialog the box's "Record Keys..." opens; tests reach it through this.
    static constexpr const char *RecordKeysCaption = "Record &Keys...";

signals:
    void enterPressed();
    void focusGained();
    void mouseMoved();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
