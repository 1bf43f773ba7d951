#pragma once
// What the mode switches and the poll need of the main window. The window
// implements it; the modes never see the window's own class.

#include <QStringList>

class CommandTable;
class QTimer;
class QWidget;
class SpeechListBox;

class ModesWindow {
public:
    virtual ~ModesWindow() = default;

    // The parent of the messages the mode switches show.
    virtual QWidget &window() = 0;
    virtual SpeechListBox &speech() = 0;
    // TmrWordFind, the recognition poll.
    virtual QTimer &poll() = 0;
    // The check marks of the Editor and Hands Free items, in the Actions menu and the tray menu alike.
    virtual void setModeChecks(bool editor, bool handsFree) = 0;
    // Editing on: the app list enabled, the word list shown, the command box enabled; off: the reverse.
    virtual void setEditingControls(bool editing) = 0;
    // The word list's items, in order, and the app list's selected text.
    virtual QStringList words() const = 0;
    virtual QString selectedApp() const = 0;
    virtual QString selectedPcs() const = 0;
    virtual const CommandTable &table() const = 0;
};
