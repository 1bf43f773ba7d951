// Lines of 8-bit text files, and replacing a file without ever leaving half of it.
#include "history/SaveLeftovers.h"
#include "history/TextFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/Fifo.h"
#include "support/FileSizeLimit.h"
#include "support/KilledAtEachStep.h"
#include "support/OrdinaryUser.h"

#include <memory>
#include <sys/stat.h>

namespace {

// The system calls of a save, among them every one that a kill can land on.
const QString SaveCalls = QStringLiteral("openat,write,fdatasync,fsync,fchmod,linkat,rename,renameat,renameat2,close");

// Runs one save of text over path in a process of its own under strace; the
// exit code, or -1 when it could not run.
int tracedSave(const QString &path, const QByteArray &text, const QStringList &straceOptions)
{
    // Holds strace itself, not the save: strace starts the save as its child, so the exit status
    // read below is the one strace passes on.
    QProcess p;
    // The options have to stand before REPLACE_ONCE, because strace takes the first argument that
    // is not an option as the command to run. With -f, calls made in threads and child processes
    // are traced too.
    p.start(QStandardPaths::findExecutable("strace"),
            QStringList{"-f", "-e", "trace=" + SaveCalls} + straceOptions + QStringList{REPLACE_ONCE, path, text});
    // A false here covers both a strace that did not start and a save that took longer than a
    // minute; the caller gets -1 for either.
    if (!p.waitForFinished(60000))
        return -1;
    // An exit code means something only after a normal exit. strace ends itself with the signal
    // that ended the traced program, so a killed save arrives here as a crash and gives -1.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The first line from on that re finds something in, or -1.
qsizetype findLine(const QStringList &lines, const QRegularExpression &re, qsizetype from = 0)
{
    // The search includes the line at from itself. A from past the end gives -1 at once, but a
    // negative one would index before the list, so callers must check an earlier result before
    // they pass it on.
    for (qsizetype i = from; i < lines.size(); ++i)
        if (re.match(lines[i]).hasMatch())
            return i;
    return -1;
}

// A file that cannot be opened gives "<missing>" and not empty bytes, so a comparison tells a lost
// file from an emptied one and shows which it was.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the rows for the slot of
// the same name before it. Tests that write files do so in a QTemporaryDir of their own, so what
// one leaves behind cannot change the result of another.
class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Text without characters gives an empty list, not a list with one empty line.
        QTest::newRow("empty text has no line") << QString() << QStringList();
        QTest::newRow("CR LF ends lines") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("a lone CR ends a line") << "a\rb" << QStringList{"a", "b"};
        // An LF counts as part of a line end only directly after a CR. Here the CR LF at the end
        // is the only line end, so "a\nb" comes back as one line.
        QTest::newRow("a lone LF stays in its line") << "a\nb\r\n" << QStringList{"a\nb"};
        // The LF comes before the CR, so the pair is not a CR LF: the first line is "a\n", ended
        // by the lone CR, and "b" is the second.
        QTest::newRow("LF CR: the LF belongs to the first line") << "a\n\rb" << QStringList{"a\n", "b"};
        // Two ends before the x give two empty lines. The end after the x closes the third line
        // and does not open a fourth.
        QTest::newRow("empty lines are lines") << "\r\n\r\nx\r\n" << QStringList{"", "", "x"};
        QTest::newRow("last line without an end") << "a\r\nb" << QStringList{"a", "b"};
        // The first CR is followed by another CR, so it ends "a" by itself; the second CR and the
        // LF together end an empty line. The result is two lines, not three.
        QTest::newRow("CR CR LF") << "a\r\r\n" << QStringList{"a", ""};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(textfile::splitLines(text), lines);
    }

    void replaceFileWritesExactBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.voi");
        // The first call makes the file, the second replaces it. The old text has 14 bytes and the
        // new one 5, so a tail of old bytes would show in the comparison.
        QVERIFY(textfile::replaceFile(path, "old contents\r\n").ok);
        // The literal is split after \xAC because a hex escape takes in every hex digit that
        // follows, and the c of "cr" is one.
        QVERIFY(textfile::replaceFile(path, QByteArray("\xAC"
                                                       "cr\r\n"))
                    .ok);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\xAC"
                                         "cr\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.voi"}); // nothing left beside it
    }

    void failedReplaceLeavesTheOldFileAndSaysWhy()
    {
        QTemporaryDir dir;
        // The parent folder does not exist, so there is nowhere to put the new contents;
        // replaceFile has to report that and not succeed silently.
        const QString path = dir.filePath("missing folder/x.voi");
        const textfile::WriteResult result = textfile::replaceFile(path, "data");
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());

        // A file that stands where the new contents cannot go keeps its bytes.
        const QString blocked = dir.filePath("blocked");
        // The target is itself a folder, and a regular file cannot take its place. The save must
        // fail and the folder must still be there.
        QVERIFY(QDir().mkpath(blocked + "/x"));
        QVERIFY(!textfile::replaceFile(blocked + "/x", "data").ok);
        QVERIFY(QFileInfo(blocked + "/x").isDir());
    }

    void aDiskThatFillsUpLeavesTheOldFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.voi");
        QVERIFY(textfile::replaceFile(path, "[Old]\r\n\r\n").ok);
        // Declared outside the block so that the result outlives the limit, which is in force for
        // one call only.
        textfile::WriteResult result;
        {
            // The old file's 9 bytes fit within 64, the new 4096 do not. The block ends the limit
            // before the file is read back and checked.
            const FileSizeLimit full(64); // the write runs out of room
            result = textfile::replaceFile(path, QByteArray(4096, 'x'));
        }
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QString("No space left on device")); // the write stopped part-way
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // All 9 old bytes are still there, so the part of the new text that was written went
        // somewhere other than the target.
        QCOMPARE(f.readAll(), QByteArray("[Old]\r\n\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.voi"});
    }

    void readAllReportsAMissingFile()
    {
        // The folder is missing as well as the file. The failure has to come back in ok and error;
        // an empty result alone would look like an empty file.
        const textfile::ReadResult result = textfile::readAll("/nonexistent/folder/file.voi");
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
    }

    // A kind is either a word for something the test builds itself, or, for /dev/zero, the path to
    // read.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("opens"); // whether the recent list keeps it, so that its load can say why
        // Opening a pipe for reading normally waits until a writer comes, so a reader that did not
        // guard against this would hang the test instead of failing it.
        QTest::newRow("a named pipe without a writer") << "fifo"
                                                       << "Not a regular file" << false;
        QTest::newRow("an endless device") << "/dev/zero"
                                           << "Not a regular file" << false;
        // The link's own name says nothing about a device; what counts is the kind of file it
        // leads to.
        QTest::newRow("a link to an endless device") << "link"
                                                     << "Not a regular file" << false;
        QTest::newRow("a folder") << "folder"
                                  << "Is a directory" << false;
        // The one row in which the two functions differ: size does not stop canOpenForReading, but
        // readAll refuses the file and names the limit.
        QTest::newRow("a file past the limit") << "huge"
                                               << "The file is larger than 64 MiB" << true;
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(bool, opens);
        QTemporaryDir dir;
        QString path = dir.filePath("x.voi");
        // Held outside the branch so that the Fifo object lives until the test ends. It is
        // declared after dir, so it is destroyed before the folder is removed.
        std::unique_ptr<Fifo> fifo;
        if (kind == "fifo") {
            fifo = std::make_unique<Fifo>(path);
            QVERIFY(fifo->created());
        } else if (kind == "link") {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "huge") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte past the limit is the smallest size to be refused; aFileAtTheLimitIsRead
            // checks that the limit itself is accepted.
            QVERIFY(f.resize(textfile::MaxFileBytes + 1)); // sparse: no real disk used
        } else {
            // Kinds that name none of the cases above are used as the path, which is how
            // "/dev/zero" gets read directly.
            path = kind;
        }
        QCOMPARE(textfile::canOpenForReading(path), opens);
        const textfile::ReadResult result = textfile::readAll(path);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, reason);
        // A refused file hands over no bytes, not even the start of what may have been read.
        QVERIFY(result.bytes.isEmpty());
    }

    void aFileAtTheLimitIsRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.voi");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Exactly the limit, so a check written with >= instead of > would fail here.
        QVERIFY(f.resize(textfile::MaxFileBytes));
        f.close();
        QVERIFY(textfile::canOpenForReading(path));
        const textfile::ReadResult result = textfile::readAll(path);
        QVERIFY(result.ok);
        QCOMPARE(result.bytes.size(), textfile::MaxFileBytes);
    }

    void aPipeIsNeverReplaced()
    {
        QTemporaryDir dir;
        const Fifo fifo(dir.filePath("pipe"));
        QVERIFY(fifo.created());
        // The pipe is tried under its own name and through a link. Renaming over x.voi would swap
        // the link for a plain file, and writing through it would send the data into the pipe.
        QVERIFY(QFile::link(fifo.path(), dir.filePath("x.voi")));
        for (const QString &path : {fifo.path(), dir.filePath("x.voi")}) {
            const textfile::WriteResult result = textfile::replaceFile(path, "data");
            QVERIFY(!result.ok);
            QCOMPARE(result.error, QString("Not a regular file"));
        }
        struct stat st;
        // Success with a wrong message is ruled out above; this checks the file system itself,
        // that the path still leads to a pipe and not to a regular file.
        QVERIFY(::stat(QFile::encodeName(fifo.path()).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        // QDir::System is needed because Qt lists pipes as system files; without it neither the
        // pipe nor the link to it would appear.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{"pipe", "x.voi"}));
    }

    void theFolderIsSyncedAfterTheRename()
    {
        QVERIFY2(!QStandardPaths::findExecutable("strace").isEmpty(), "strace is needed (scripts/packages.txt)");
        QTemporaryDir dir;
        const QString path = dir.filePath("x.voi");
        QVERIFY(textfile::replaceFile(path, "old\r\n").ok);
        // With -o the trace goes to a file of its own, so output of the save cannot mix with the
        // lines searched below.
        const QString log = dir.filePath("strace.log");
        QCOMPARE(tracedSave(path, "new\r\n", {"-o", log}), 0);
        // Shows that the traced run really replaced the file, so the calls in the log belong to a
        // completed save.
        QCOMPARE(contents(path), QByteArray("new\r\n"));
        const QStringList calls = QString::fromLocal8Bit(contents(log)).split('\n');
        // Matches rename, renameat and renameat2. The closing quote must follow the full path, so
        // a longer name that merely starts with it does not match, and "= 0" at the end leaves out
        // calls that failed.
        const qsizetype renamed =
            findLine(calls, QRegularExpression("rename(at2?)?\\(.*\"" + QRegularExpression::escape(path) + "\".*= 0$"));
        QVERIFY2(renamed >= 0, qPrintable(calls.join('\n')));
        // After the rename: the folder is opened and synced.
        const QRegularExpression openFolder("openat\\(AT_FDCWD, \"" + QRegularExpression::escape(dir.path()) +
                                            "\", [^)]*O_DIRECTORY[^)]*\\) = (\\d+)$");
        // The search starts at the rename, so an earlier opening of the folder does not count. The
        // new name is an entry in the folder, and until the folder is synced a power cut could
        // undo the rename.
        const qsizetype opened = findLine(calls, openFolder, renamed);
        QVERIFY2(opened > renamed, qPrintable(calls.mid(renamed).join('\n')));
        // The number returned by openat ties the two calls together: if the folder was opened as
        // 5, the next search wants fsync(5) and ignores the syncing of other files. The spaces
        // before "= 0" are matched loosely because strace pads its columns.
        const QString fd = openFolder.match(calls[opened]).captured(1);
        QVERIFY2(findLine(calls, QRegularExpression("fsync\\(" + fd + "\\) += 0$"), opened) > opened,
                 qPrintable(calls.mid(opened).join('\n')));
    }

    void aKillAtAnyStepLeavesTheOldFileOrTheNew()
    {
        QVERIFY2(!killedateachstep::strace().isEmpty(), "strace is needed (scripts/packages.txt)");
        QTemporaryDir dir;
        const QString path = dir.filePath("x.voi");
        // Stricter than a prefix check: exactly six letters or digits must end the name, the same
        // form that onlyTheSavesOwnLeftoversAreRemoved expects to be cleaned up.
        const QRegularExpression leftover("^\\.x\\.voi\\.tellwick-save-[A-Za-z0-9]{6}$");
        QVERIFY(textfile::replaceFile(path, "old\r\n").ok);
        const QList<killedateachstep::Step> steps =
            killedateachstep::steps({REPLACE_ONCE, path, "new\r\n"}, SaveCalls, dir.path());
        // The steps come from a save that ran to its end, so the file holds the new text at this
        // point.
        QCOMPARE(contents(path), QByteArray("new\r\n"));
        // With an empty list the loop below would check nothing and the test would pass.
        QVERIFY2(steps.size() > 5, "the save could not be traced");
        for (const killedateachstep::Step &step : steps) {
            // Puts the old text back before each kill; otherwise a "new" left by the previous
            // round could not be told from one written in this round.
            QVERIFY(textfile::replaceFile(path, "old\r\n").ok);
            QCOMPARE(killedateachstep::killedAt({REPLACE_ONCE, path, "new\r\n"}, SaveCalls, step), -1);
            const QByteArray now = contents(path);
            // Both texts are complete ones, so an empty, shortened or missing file fails here, and
            // the message names the call at which the kill landed.
            QVERIFY2(now == "old\r\n" || now == "new\r\n", qPrintable(step.line + ": " + now));
            for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
                QVERIFY2(name == "x.voi" || leftover.match(name).hasMatch(), qPrintable(step.line + ": " + name));
        }
        // The next whole save leaves nothing of the killed ones.
        QVERIFY(textfile::replaceFile(path, "last\r\n").ok);
        // QDir::Hidden matters because leftovers start with a full stop and would otherwise not be
        // listed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"x.voi"});
    }

    // What stands beside the file when it is saved: only the names of the
    // program's own new contents are taken for leftovers.
    void onlyTheSavesOwnLeftoversAreRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        // The full form: a full stop, the name of the saved file, ".tellwick-save-", then six
        // letters or digits. Each row below breaks this form in some way and must stay.
        QTest::newRow("a leftover of a save") << ".x.voi.tellwick-save-Ab3dE9" << true;
        QTest::newRow("a backup") << "x.voi.backup" << false;
        QTest::newRow("a friend's copy") << "x.voi.friend" << false;
        QTest::newRow("six letters after a full stop") << "x.voi.AbCdEf" << false;
        QTest::newRow("five characters") << ".x.voi.tellwick-save-Ab3dE" << false;
        // The first six characters would fit by themselves, so the name has to be matched to its
        // very end.
        QTest::newRow("seven characters") << ".x.voi.tellwick-save-Ab3dE9x" << false;
        QTest::newRow("not hidden") << "x.voi.tellwick-save-Ab3dE9" << false;
        QTest::newRow("another file's") << ".y.voi.tellwick-save-Ab3dE9" << false;
        // The length of six is right here, but the hyphen is neither a letter nor a digit.
        QTest::newRow("a sign") << ".x.voi.tellwick-save-Ab3d-9" << false;
    }
    void onlyTheSavesOwnLeftoversAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.voi");
        QVERIFY(textfile::replaceFile(path, "[Old]\r\n\r\n").ok);
        const QString other = dir.filePath(name);
        {
            // The block closes f, and so flushes its buffer, before the save looks through the
            // folder.
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Other]\r\n\r\n"); // newer than the file, and as the writer writes
        }
        QVERIFY(textfile::replaceFile(path, "[New]\r\n\r\n").ok);
        // Compares in both directions: a leftover that stays fails the test, and so does another
        // file that goes.
        QCOMPARE(QFileInfo::exists(other), !removed);
        QCOMPARE(contents(path), QByteArray("[New]\r\n\r\n"));
    }

    void aLinkNamedLikeALeftoverStays()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.voi");
        QVERIFY(textfile::replaceFile(path, "old\r\n").ok);
        QVERIFY(textfile::replaceFile(dir.filePath("keep.voi"), "mine\r\n").ok);
        // The name has the full form of a leftover, six letters included, so the name alone would
        // have it removed. It stays because it is a link and not a file that a save wrote.
        const QString link = dir.filePath(".x.voi.tellwick-save-abcdef");
        QVERIFY(QFile::link(dir.filePath("keep.voi"), link));
        QVERIFY(textfile::replaceFile(path, "new\r\n").ok);
        QVERIFY(QFileInfo(link).isSymLink());
        // The file behind the link must be untouched too, so nothing was deleted or written
        // through the link.
        QCOMPARE(contents(dir.filePath("keep.voi")), QByteArray("mine\r\n"));
    }

    void theNewContentsAreWrittenUnderTheProgramsOwnName()
    {
        const QString target = "/some/folder/Game.voi";
        const QString name = QFileInfo(textfile::saveTemporaryName(target)).fileName();
        // Ties the two functions together: if the name given to new contents and the name looked
        // for in cleaning up drifted apart, files of killed saves would pile up.
        QVERIFY2(textfile::isSaveLeftoverName(target, name), qPrintable(name));
        QVERIFY2(name.startsWith(".Game.voi.tellwick-save-"), qPrintable(name));
        // The new contents must lie in the target's own folder, because a rename cannot move a
        // file from one file system to another.
        QCOMPARE(QFileInfo(textfile::saveTemporaryName(target)).absolutePath(), QString("/some/folder"));
    }

    // A new file is the user's alone; a file that exists keeps its permissions.
    void permissionsOfSavedFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.voi");
        QVERIFY(textfile::replaceFile(path, "new\r\n").ok);
        const auto others = ~QFileDevice::Permissions(0x0700); // without the "user" bits, which repeat the owner's
        QCOMPARE(QFileInfo(path).permissions() & others, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // 0644 differs from the 0600 that a new file gets, so the next save passes only if it
        // carries the old mode over.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(textfile::replaceFile(path, "again\r\n").ok);
        QCOMPARE(QFileInfo(path).permissions() & others,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }

    void aFileWithTwoNamesStaysOneFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.voi");
        const QString other = dir.filePath("copy on the desktop.voi");
        QVERIFY(textfile::replaceFile(path, "old\r\n").ok);
        // A hard link: both names now lead to the same file. Renaming new contents over one of
        // them would leave the other with the old text.
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0);
        struct stat before, after;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);
        // Grows the file from 5 to 16 bytes under one name; the next save brings it back to 5
        // under the other.
        QVERIFY(textfile::replaceFile(path, "new and longer\r\n").ok);
        QVERIFY(textfile::replaceFile(other, "new\r\n").ok); // shorter: the rest is cut off
        QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
        // The same inode shows that the file was written in place, and the link count of 2 that
        // neither name was split off.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(int(after.st_nlink), 2);
        QCOMPARE(contents(path), QByteArray("new\r\n"));
        QCOMPARE(contents(other), QByteArray("new\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A folder in which the user may change the file but make no new one.
    void aFolderThatTakesNoNewFileIsWrittenInPlace_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("saved");
        // The folder's mode of 0555 stops new files and renames but not writing to a file already
        // there, so the file's own mode decides whether the save can succeed.
        QTest::newRow("the file can be written") << 0644 << true;
        QTest::newRow("the file is read-only too") << 0444 << false;
    }
    void aFolderThatTakesNoNewFileIsWrittenInPlace()
    {
        QFETCH(int, fileMode);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString folder = dir.filePath("voice files");
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + "/x.voi";
        QVERIFY(textfile::replaceFile(path, "[Old]\r\nold\r\n").ok);
        // Root is not held back by permission bits, so the save runs as an ordinary user, who must
        // own the file and the folders for the modes to apply.
        QVERIFY(ordinaryuser::own(dir.path()) && ordinaryuser::own(folder) && ordinaryuser::own(path));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), fileMode) == 0);
        // Comes last, since the first save still had to create x.voi in the folder.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        QByteArray errors;
        const int exitCode = ordinaryuser::run({REPLACE_ONCE, path, "[New]\r\n"}, &errors);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        // 0 and 1 are the save's own answers, saved and refused. Other values mean that it did not
        // run properly, which must not pass for a refusal.
        QVERIFY2(exitCode == 0 || exitCode == 1, "the save could not be run as an ordinary user");
        // The probe itself: the ordinary user can make no file in the folder.
        QVERIFY(ordinaryuser::run({"/bin/sh", "-c", "chmod 555 \"$0\" && ! touch \"$0/probe\"", folder}) == 0);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QCOMPARE(exitCode == 0, saved);
        // The new text has 7 bytes and the old one 12, so writing in place must also cut off the
        // tail. When the save is refused, all 12 old bytes remain.
        QCOMPARE(contents(path), saved ? QByteArray("[New]\r\n") : QByteArray("[Old]\r\nold\r\n"));
        if (!saved)
            QVERIFY2(errors.contains("Permission denied"), errors.constData());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"x.voi"});
    }

    void encodeRefusesNothingButMarksUnencodable()
    {
        // The not sign becomes AC and the euro sign 80, as in Windows-1252. The Polish letter
        // U+0142 has no place in that code page and becomes a question mark, so the length stays
        // at three.
        QCOMPARE(textfile::encode(QString::fromUtf16(u"\u00AC\u20AC\u0142")), QByteArray("\xAC\x80?"));
        // The a and b can be encoded and are passed over; the character returned is the first that
        // encode would turn into a question mark. When there is none, the null QChar says so.
        QCOMPARE(textfile::firstUnencodable(QString::fromUtf16(u"ab\u0142")), QChar(0x0142));
        QVERIFY(textfile::firstUnencodable(QString::fromUtf16(u"\u00AC\u20AC")).isNull());
    }
};

// No application object is made. The tests get by without one, because QProcess can wait for its
// child without a running event loop.
QTEST_APPLESS_MAIN(TestTextFile)
#include "test_text_file.moc"
