/*
 * A single-selection list whose event handlers let the base class act first and then emit a
 * signal, so a directly connected slot finds the selection already updated. Index -1 stands for no
 * selection, both when reading and when setting. The simulated click is queued as ordinary mouse
 * events, so it passes through the same handlers as a real one.
 */
#include "ui/ListBox.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

ListBox::ListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

QString ListBox::selectedText() const
{
    const int index = selectedIndex();
    return index < 0 ? QString() : item(index)->text();
}

int ListBox::selectedIndex() const
{
    // Qt keeps the current row apart from the selection, so a row can be current without being
    // selected; that case also gives -1.
    const int row = currentRow();
    if (row < 0 || !item(row)->isSelected())
        return -1;
    return row;
}

bool ListBox::selectIndex(int index)
{
    if (index < -1 || index >= count())
        return false;
    if (index == -1) {
        setCurrentRow(-1);
        QListWidget::clearSelection();
    } else {
        setCurrentRow(index);
    }
    return true;
}

void ListBox::clickLeftAtPointer()
{
    const QPointF local = viewport()->mapFromGlobal(QCursor::pos());
    const QPointF global = QCursor::pos();
    // Posted, not sent: the method returns before the click is handled, and Qt's event queue
    // deletes both events.
    QApplication::postEvent(viewport(), new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(viewport(), new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    QListWidget::mousePressEvent(event);
    emit mousePressed(event->button());
}

void ListBox::keyReleaseEvent(QKeyEvent *event)
{
    QListWidget::keyReleaseEvent(event);
    emit keyReleased();
}

void ListBox::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    emit focusGained();
}

void ListBox::mouseMoveEvent(QMouseEvent *event)
{
    QListWidget::mouseMoveEvent(event);
    emit mouseMoved();
}
