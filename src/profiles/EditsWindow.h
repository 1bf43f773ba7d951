#pragma once
// What the profile edits need of the main window. The window implements it;
// the edits never see the window's own class.

#include <QString>

class CommandTable;
struct NameDialogState;
class QWidget;

class EditsWindow {
public:
    virtual ~EditsWindow() = default;

    // The window the name dialog and the messages belong to; disabled while the dialog is up.
    virtual QWidget &window() = 0;
    virtual CommandTable &table() = 0;
    virtual NameDialogState &nameDialog() = 0;
    // The selected texts of the app list and the word list.
    virtual QString selectedApp() const = 0;
    virtual QString selectedWord() const = 0;
    virtual int findSelectedApp() const = 0;
    virtual QString selectedPcs() const = 0;
    virtual bool handsFreeChecked() const = 0;
    // The command box.
    virtual QString commandText() const = 0;
    virtual void setCommandText(const QString &text) = 0;
    // Where new voice files are made.
    virtual QString dataFolder() const = 0;
    // Makes a voice file just created the open one (path as CurrentVoiFile keeps it): the path
    // shown, the Actions menu available, the recent list and the lists updated.
    virtual void openCreatedVoiceFile(const QString &path) = 0;
    // The open voice file written from the table (false when it failed and the user was told), and read back.
    virtual bool saveVoiFile() = 0;
    virtual void loadVoiFile() = 0;
};
