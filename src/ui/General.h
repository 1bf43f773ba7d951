#pragma once
// The routines the main window shares with the other parts of the program:
// list filling, voice files, the recent-files list and the log.

#include "history/FileStamp.h"
#include "profiles/EditHistory.h"

#include <QSet>
#include <QString>

class Form1;
struct AppState;

class General {
public:
    explicit General(Form1 &form);

    // Lists and menus.
    void FillAppList();
    void FillWordList(const QString &profileName);
    void ShowCommand(const QString &profileName, const QString &word);
    void SetActionsAvailable(bool available);
    int FindSelectedApp() const;
    // The PCS of the profile FindSelectedApp finds.
    QString selectedPcs() const;
    // Remembers the word list's selection and shows its command, if a word is selected.
    void showSelectedCommand();

    // Voice files. SaveVoiFile returns false (and has told the user) when the
    // file could not be written, or when another program changed it since it
    // was loaded and the user chose to keep that change; the file on disk is
    // then unchanged.
    void LoadVoiFile();
    bool SaveVoiFile();
    void OpenVoiFile(const QString &path);
    // Undo and Redo of the open file's edits: each writes the file as it was
    // before (after) the step, and reloads it. False when there was nothing to
    // do, or the file could not be written (the user has been told).
    bool canUndoEdit() const;
    bool canRedoEdit() const;
    bool undoEdit();
    bool redoEdit();

    // The recent-files list.
    bool LoadRecentFiles();
    void PruneRecentFiles();
    void RefreshRecentMenu();
    void SaveRecentFiles();
    void AddRecentFile();
    void DropFirstRecentFile();
    // Why a voice file whose path the code page cannot hold is not remembered.
    static QString unrememberedPathMessage(const QString &path, QChar c);

    // The log.
    void EnsureLogsFolder();
    void WriteLog(const QString &text);

    // A file of the folder of the user's files, by its name in history/DataFolder.h.
    QString dataFile(const char *name) const;
    // The program's version: major.minor.revision.
    static QString version();
    // The file-opened line's time; the start and close lines: lead, then
    // "<date> at <time>, Version: <version>" of one reading of the clock.
    QString currentTimeText() const;
    QString stampedLine(const QString &lead) const;

private:
    // True when the file on disk is no longer the one last loaded or saved.
    bool changedOnDisk(const QString &path) const;
    // Asks about a file that changed on disk: false when the user keeps that
    // other change (and has been told).
    bool mayReplaceFileOnDisk(const QString &path);
    // Replaces the open file with bytes, the way every save does (asking first
    // when another program changed it); before, when given, gets what the file
    // held (null when it could not be read).
    bool replaceVoiFile(const QByteArray &bytes, QByteArray *before);
    bool writeHistoryStep(bool undo);

    Form1 &m_form;
    AppState &m_state;
    QSet<QString> m_overflowTold; // voice files whose left-out entries the user has been told of
    bool m_recentSaveFailureTold = false;
    bool m_recentFileKept = false; // Recent.dat could not be read and is left as it is
    QString m_refusedPath;         // a voice file over the reader's limits, left as it is
    QString m_loadedPath;          // the voice file last loaded or saved, and what it held then
    textfile::FileStamp m_loadedStamp;
    EditHistory m_history;
};
