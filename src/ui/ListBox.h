#pragma once
// A list box that reports the mouse, key and focus events the main window acts on.

#include <QListWidget>

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    // The text of the selected item; empty when none is selected.
    QString selectedText() const;
    // -1 when no item is selected.
    int selectedIndex() const;
    // Selects item index (-1: none). False when the list has no such item.
    bool selectIndex(int index);

    // A left press and release at the pointer, delivered like a user's click.
    void clickLeftAtPointer();

signals:
    // After the list has handled the press (a left press selects the item under the pointer).
    void mousePressed(Qt::MouseButton button);
    void keyReleased();
    void focusGained();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
