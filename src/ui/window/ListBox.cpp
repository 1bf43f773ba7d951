#include "ui/window/ListBox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

bool isMenuKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
}

bool isMouseEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

} // namespace

ListBox::ListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // The list with the keyboard focus shows it by its frame.
    setStyleSheet(QStringLiteral("ListBox:focus { border: 2px solid palette(highlight); }"));
}

QString ListBox::selectedText() const
{
    const int index = selectedIndex();
    return index < 0 ? QString() : item(index)->text();
}

int ListBox::selectedIndex() const
{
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
    QApplication::postEvent(viewport(), new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(viewport(), new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

QPoint ListBox::menuPosition() const
{
    const int index = selectedIndex();
    const QRect rect = index < 0 ? QRect() : visualItemRect(item(index));
    const QPoint local = rect.isValid() ? rect.center() : QPoint(0, 0);
    return viewport()->mapToGlobal(local);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (event && isMouseEvent(event) && (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect)))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    if (isMenuKey(event)) {
        event->accept();
        emit menuKeyPressed();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// Where the platform turns the Menu key or Shift+F10 into a context-menu
// request of its own; a right press is handled as a mouse press.
void ListBox::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        emit menuKeyPressed();
        return;
    }
    QListWidget::contextMenuEvent(event);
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
