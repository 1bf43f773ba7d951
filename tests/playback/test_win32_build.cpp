// SendKeys, the interpreter and the user32 keyboard build for Windows with
// nothing but the MinGW-w64 compiler, together with a small program that types
// through them; the program must take its key functions from user32.
#include <QtTest>

namespace {

// Both tools are looked up on the PATH when the test runs. Without the compiler the test is
// skipped; without objdump only the check of the imports is left out.
const QString kCompiler = QStringLiteral("x86_64-w64-mingw32-g++");
const QString kObjdump = QStringLiteral("x86_64-w64-mingw32-objdump");

} // namespace

class TestWin32Build : public QObject {
    Q_OBJECT
private slots:
    void crossCompilesTypeThrough();
};

void TestWin32Build::crossCompilesTypeThrough()
{
    const QString compiler = QStandardPaths::findExecutable(kCompiler);
    if (compiler.isEmpty())
        QFAIL("The MinGW-w64 compiler x86_64-w64-mingw32-g++ is not installed "
              "(Debian: g++-mingw-w64-x86-64), so the Windows build cannot be checked.");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString playback = QStringLiteral(PLAYBACK_SOURCE_DIR);
    const QString common = QStringLiteral(COMMON_SOURCE_DIR);
    const QString program = dir.filePath("TypeThrough.exe");
    const QStringList arguments{"-std=c++20",
                                "-O1",
                                "-Wall",
                                "-Wextra",
                                "-municode",
                                "-static",
                                "-I" + playback + "/..",
                                playback + "/SendKeys.cpp",
                                playback + "/PlayCommand.cpp",
                                playback + "/MouseCodes.cpp",
                                playback + "/backends/Win32Mouse.cpp",
                                playback + "/backends/Win32Keyboard.cpp",
                                common + "/AnsiCodec.cpp",
                                common + "/AnsiCodecWin32.cpp",
                                QStringLiteral(TESTS_SOURCE_DIR) + "/win32/TypeThrough.cpp",
                                "-o",
                                program,
                                "-luser32"};

    QProcess build;
    build.setProcessChannelMode(QProcess::MergedChannels);
    build.start(compiler, arguments);
    QVERIFY(build.waitForFinished(240000));
    const QByteArray output = build.readAll();
    QVERIFY2(build.exitStatus() == QProcess::NormalExit && build.exitCode() == 0, output.constData());

    QFile exe(program);
    QVERIFY(exe.open(QIODevice::ReadOnly));
    QCOMPARE(exe.read(2), QByteArray("MZ"));

    const QString objdump = QStandardPaths::findExecutable(kObjdump);
    if (objdump.isEmpty())
        return;
    QProcess imports;
    imports.start(objdump, {"-p", program});
    QVERIFY(imports.waitForFinished(60000));
    const QString table = QString::fromUtf8(imports.readAllStandardOutput());
    for (const char *function : {"keybd_event", "VkKeyScanA", "MapVirtualKeyA", "GetKeyState", "ToUnicodeEx"})
        QVERIFY2(table.contains(QLatin1String(function)), function);
}

QTEST_GUILESS_MAIN(TestWin32Build)
#include "test_win32_build.moc"
