#pragma once
// The state that lives for the whole run and that the main window's parts share.

#include "history/RecentList.h"
#include "profiles/CommandTable.h"

#include <QString>

// What the name dialog collects.
enum class DialogKind {
    None = 0,
    NewVoiceFile = 1,
    NewApp = 2,
    NewWord = 3,
    RenameApp = 4,
    RenameWord = 5,
    EditPcs = 8
};

struct AppState {
    CommandTable AppWord;
    QString CurrentVoiFile; // empty when no voice file is open
    RecentList RecentFiles;
    int RestoreAppIndex = -1;
    int RestoreWordIndex = -1;
    DialogKind Kind = DialogKind::None;
    QString SelectedApp;
    QString SelectedWord;
    bool ExitRequested = false;
    bool AutoOpenPending = false;
    bool RecentMenuEnabled = false;
};
