#pragma once
// The state that lives for the whole run and that the main window's parts share.

#include "history/RecentList.h"
#include "profiles/CommandTable.h"
#include "profiles/DialogKind.h"

#include <QString>

// The name dialog's DialogKind, SelectedApp and SelectedWord are part of it.
struct AppState : NameDialogState {
    CommandTable AppWord;
    QString CurrentVoiFile; // empty when no voice file is open
    RecentList RecentFiles;
    int RestoreAppIndex = -1;
    int RestoreWordIndex = -1;
    bool ExitRequested = false;
    bool AutoOpenPending = false;
    bool RecentMenuEnabled = false;
};
