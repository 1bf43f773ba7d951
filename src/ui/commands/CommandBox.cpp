/*
 * A centred line edit for commands that reports Enter, focus and mouse movement as signals. Its
 * context menu adds key recording and a list of codes to the standard entries. Both put their text
 * in through insertAtCursor, at the place that was right-clicked.
 */
#include "ui/commands/CommandBox.h"

#include "ui/commands/KeyRecording.h"
#include "ui/commands/RecordKeysDialog.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

CommandBox::CommandBox(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    // The box with the keyboard focus shows it by its frame.
    setStyleSheet(QStringLiteral("CommandBox:focus { border: 2px solid palette(highlight); }"));
}

void CommandBox::keyPressEvent(QKeyEvent *event)
{
    // Return and the keypad's Enter are separate keys in Qt. Neither reaches QLineEdit, so its own
    // returnPressed signal is not emitted.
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

void CommandBox::insertAtCursor(const QString &text)
{
    // Inserting over a selection would replace it, so the selection is dropped first: with "cd"
    // selected in "abcdef", adding "X" gives "abXcdef".
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    deselect();
    setCursorPosition(at);
    insert(text);
}

// The box's own menu, with the keys recorded and the codes listed below it.
void CommandBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // popup() returns at once, so the menu must outlive this method and delete itself; the
    // handlers capture at and the code by value for the same reason.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The place the text goes: where the user clicked, not the whole selection.
    const int at = cursorPositionAt(event->pos());
    menu->addSeparator();
    QAction *record = menu->addAction(QString::fromLatin1(RecordKeysCaption));
    connect(record, &QAction::triggered, this, [this, at] {
        RecordKeysDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted && !dialog.recorded().isEmpty()) {
            setSelection(at, 0);
            insertAtCursor(dialog.recorded());
        }
    });
    QMenu *codes = menu->addMenu(QStringLiteral("Insert &Code"));
    for (const CommandCode &c : commandCodes()) {
        QAction *item = codes->addAction(c.code + QStringLiteral("\t") + c.meaning);
        connect(item, &QAction::triggered, this, [this, at, code = c.code] {
            setSelection(at, 0);
            insertAtCursor(code);
        });
    }
    record->setEnabled(!isReadOnly() && isEnabled());
    codes->setEnabled(!isReadOnly() && isEnabled());
    menu->popup(event->globalPos());
}
