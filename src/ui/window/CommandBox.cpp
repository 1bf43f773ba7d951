#include "ui/window/CommandBox.h"

#include <QKeyEvent>

CommandBox::CommandBox(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    // The box with the keyboard focus shows it by its frame.
    setStyleSheet(QStringLiteral("CommandBox:focus { border: 2px solid palette(highlight); }"));
}

void CommandBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CommandBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit focusGained();
}

void CommandBox::mouseMoveEvent(QMouseEvent *event)
{
    QLineEdit::mouseMoveEvent(event);
    emit mouseMoved();
}
