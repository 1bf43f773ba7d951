#pragma once
// A main window started in a temporary program folder, with scripted dialogs.

#include "recognition/SpeechListBox.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "ui/General.h"
#include "ui/tray/SysTrayModule.h"
#include "ui/window/Form1.h"

#include <functional>
#include <memory>

struct MainWindowFixture {
    ProgramFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<Form1> form;
    QString dataFolder; // the folder of the user's files, when not the program folder

    // Starts the window as the program does; the process is never ended.
    // beforeLoad runs on the new window just before its start (to hand in stand-ins).
    Form1 &start(const std::function<void(Form1 &)> &beforeLoad = {})
    {
        form = dataFolder.isEmpty() ? std::make_unique<Form1>(folder.path())
                                    : std::make_unique<Form1>(folder.path(), dataFolder);
        form->tray().setProcessEnd([] {});
        if (beforeLoad)
            beforeLoad(*form);
        form->Form_Load();
        return *form;
    }

    // The speech list box hears a minute of silence, in real time, instead of a microphone.
    void listenToSilence()
    {
        folder.write("silence.raw", QByteArray(16000 * 2 * 60, '\0'));
        form->ObWord2->setAudioFile(folder.file("silence.raw"), true);
    }

    QString voiceFile(const QString &name, const QByteArray &bytes)
    {
        folder.write(name, bytes);
        return folder.file(name);
    }

    void writeRecent(const QStringList &paths)
    {
        QByteArray bytes;
        for (const QString &p : paths)
            bytes += p.toLatin1() + "\r\n";
        folder.write("Recent.dat", bytes);
    }

    QStringList recentLines() const { return QString::fromLatin1(folder.read("Recent.dat")).split("\r\n"); }
};

// Two profiles: Game (PCS computer; fire, reload, jump, duck, strafe) and Notes (hello, bye).
inline const QByteArray SampleVoiceFile = "[Game]\r\ncomputer\r\nfire\r\n \r\nreload\r\nr\r\njump\r\nj\r\nduck\r\nd\r\n"
                                          "strafe\r\ns\r\n[Notes]\r\n\r\nhello\r\nHello\xAC"
                                          "cr\r\nbye\r\nBye\r\n";
