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
    // Where a pop-up menu opened from the keyboard goes: at the selected item,
    // or at the top of the list when none is selected (global position).
    QPoint menuPosition() const;

signals:
    // After the list has handled the press (a left press selects the item under the pointer).
    void mousePressed(Qt::MouseButton button);
    void keyReleased();
    // The Menu key or Shift+F10: the list's pop-up menu is asked for from the keyboard.
    void menuKeyPressed();
    void focusGained();
    void mouseMoved();

protected:
    // The mouse only ever selects an item: where there is none (below the last
    // one, or dragged off the items) and on a control-click of the selected one
    // it leaves the selection as it is. A release would otherwise clear it after
    // the press's handlers ran, and what they showed would no longer be true.
    // The keyboard (Ctrl+Space) still clears it, and its key-release handlers follow.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
