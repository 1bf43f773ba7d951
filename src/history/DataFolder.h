#pragma once
// Where the user's files live, and the name of every one of them. A program
// folder that can be written holds them itself (the zip, build/app/). An
// installed, read-only program folder cannot, so a per-user folder holds them
// instead: $XDG_DATA_HOME/tellwick (or ~/.local/share/tellwick) on Linux,
// %LOCALAPPDATA%\Tellwick on Windows. Tellwick and Pradlow both find it here.

#include <QString>

namespace datafolder {

// The files and folders of the folder of the user's files.
inline constexpr char RecentListFile[] = "Recent.dat";              // the five recent voice files
inline constexpr char FirstRunMarker[] = "First Run.dat";           // there until Pradlow's first run
inline constexpr char DefaultVoiceFile[] = "Default.voi";           // the voice file the first run opens
inline constexpr char LogsFolder[] = "Logs";                        // one log file a day
inline constexpr char MicrophoneFile[] = "Microphone.dat";          // the chosen microphone
inline constexpr char SensitivityFile[] = "Sensitivity.dat";        // how readily a phrase is taken
inline constexpr char ListeningKeyFile[] = "Listening Key.dat";     // the key that switches listening
inline constexpr char ProgramProfilesFile[] = "Programs.dat";       // the program each App/Game follows
inline constexpr char TrainedVoiceFolder[] = "Trained Voice";       // the model adapted to the user's voice
inline constexpr char KeysDownFile[] = "Keys Down.dat";             // the keys playback holds, while it holds any
inline constexpr char KeyRepeatFile[] = "Key Repeat.dat";           // the listening key's auto-repeat, while it is off
inline constexpr char LocksOffFile[] = "Locks Off.dat";             // lock keys playback turned off, while they are
inline constexpr char AcceptedChordsFile[] = "Accepted Chords.dat"; // voice files whose desktop chords may play
// The listening key's own actions, while Tellwick has replaced them (X11).
inline constexpr char ListeningKeyTakenFile[] = "Listening Key Taken.dat";
inline constexpr char FeedbackFile[] = "Feedback.dat"; // the sounds and the spoken reply, on or off
// New voice files are made here too, under the names the user gives them.

// Files of the program folder that decide where the user's files go.
inline constexpr char ShippedDefaultVoiceFile[] = "Default.voi.shipped"; // copied to Default.voi at a first run
inline constexpr char UninstallerFile[] = "Uninstall.exe";               // beside the programs of an installed copy

struct DataFolder {
    QString path;         // the folder of the user's files; empty when none can be written
    bool perUser = false; // path is the per-user folder, not the program folder
    QString perUserPath;  // the per-user folder that was considered (also when not used)
};

// The one place a file of the folder is named: folder + "/" + name.
QString filePath(const QString &folder, const char *name);

// The per-user folder of this platform (one source file a platform).
QString perUserFolder();

// True when a file can be created in the folder (tried, not guessed from the
// permission bits, which say nothing of a read-only mount or of root).
bool canWriteIn(const QString &folder);

// The program folder when it can be written and is no installed copy (one
// with its uninstaller beside it, which takes the folder away whole);
// otherwise the per-user folder, created when missing; otherwise an empty path.
DataFolder resolve(const QString &programFolder);

// What Tellwick tells the user once at start when no folder can be written.
QString noWritableFolderMessage(const DataFolder &folder, const QString &programFolder);

} // namespace datafolder
