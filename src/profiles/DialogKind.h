#pragma once
// What the name dialog collects, and the profile and word it was opened for.

#include <QString>

enum class DialogKind {
    None = 0,
    NewVoiceFile = 1,
    NewApp = 2,
    NewWord = 3,
    RenameApp = 4,
    RenameWord = 5,
    EditPcs = 8
};

struct NameDialogState {
    DialogKind Kind = DialogKind::None;
    QString SelectedApp;
    QString SelectedWord;
};
