// One series of edits, made through the main window as a user makes them, and
// the exact bytes of the voice file and Recent.dat it leaves. The Linux and the
// Windows build run this same test against the same expected bytes, so the
// files of the two platforms are byte for byte the same (Windows-1252, CR LF);
// only the program folder in Recent.dat is the platform's own.
#include "EditsFixture.h"

#include <QDir>

namespace {

// Opens the name dialog with a menu choice, types text and presses Enter.
bool enterName(bool chosen, const QString &text)
{
    return chosen && answerNameDialog(text) && !EditsFixture::shownDialog();
}

bool newProfile(Form1 &form, const QString &name)
{
    return enterName(chooseFromPopup(form.ObApp, form.ObApp->selectedIndex(), form.MnuObApp, form.MnuAppNewApp), name);
}

bool newWord(Form1 &form, int app, const QString &name)
{
    leftClick(form.ObApp, app);
    return enterName(chooseFromPopup(form.ObWord, form.ObWord->selectedIndex(), form.MnuObWord, form.MnuNewWord), name);
}

void typeCommand(Form1 &form, int app, int word, const QString &command)
{
    leftClick(form.ObApp, app);
    leftClick(form.ObWord, word);
    form.Com->selectAll();
    typeText(form.Com, command);
    pressEnter(form.Com);
}

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Recent.dat with the program folder, in the platform's spelling, as <folder>.
QByteArray withFolderMarked(QByteArray recent, const QString &folder)
{
    return recent.replace(QDir::toNativeSeparators(folder).toLatin1(), "<folder>").replace('\\', '/');
}

} // namespace

class TestEditSeries : public QObject {
    Q_OBJECT
private slots:
    void seriesOfEditsWritesTheseBytes()
    {
        EditsFixture f;
        Form1 &form = f.start();
        QVERIFY(enterName(chooseFromMenuBar(form, form.MnuFile, form.MnuNew), u("Série")));
        QVERIFY(f.folder.exists(u("Série.voi")));
        QVERIFY(newProfile(form, u("Café")));
        QVERIFY(enterName(chooseFromMenuBar(form, form.MnuActions, form.MnuEditPCS), u("ordinateur")));
        QVERIFY(newWord(form, 0, u("général")));
        typeCommand(form, 0, 0, u("Grüße¬cr€"));
        QVERIFY(newWord(form, 0, u("fire")));
        typeCommand(form, 0, 1, u("F€u¬cr"));
        leftClick(form.ObWord, 0);
        QVERIFY(enterName(chooseFromPopup(form.ObWord, 0, form.MnuObWord, form.MnuEditWord), u("spécial")));
        QVERIFY(newProfile(form, u("Jeu")));
        QVERIFY(newWord(form, 1, u("naïve")));
        typeCommand(form, 1, 0, u("`065Ça"));

        QCOMPARE(f.voiceFile(u("Série.voi")), QByteArray("[Caf\xE9]\r\nordinateur\r\nsp\xE9"
                                                         "cial\r\nGr\xFC\xDF"
                                                         "e\xAC"
                                                         "cr\x80\r\nfire\r\nF\x80u\xAC"
                                                         "cr\r\n[Jeu]\r\n\r\nna\xEFve\r\n`065\xC7"
                                                         "a\r\n"));
        QCOMPARE(withFolderMarked(f.folder.read("Recent.dat"), f.folder.path()),
                 QByteArray("<folder>/S\xE9rie.voi\r\n\r\n\r\n\r\n\r\n"));
        QCOMPARE(f.dialogs.messages.size(), 1); // "New Tellwick file created", nothing else

        // Read back by a new start: every character as it was typed.
        f.form.reset();
        Form1 &again = f.start();
        QCOMPARE(again.state().CurrentVoiFile, QDir::toNativeSeparators(f.folder.file(u("Série.voi"))));
        QCOMPARE(items(again.ObApp), (QStringList{u("Café"), u("Jeu")}));
        leftClick(again.ObApp, 0);
        QCOMPARE(items(again.ObWord), (QStringList{u("spécial"), u("fire")}));
        leftClick(again.ObWord, 0);
        QCOMPARE(again.Com->text(), u("Grüße¬cr€"));
        leftClick(again.ObApp, 1);
        leftClick(again.ObWord, 0);
        QCOMPARE(again.Com->text(), u("`065Ça"));
    }
};

QTEST_MAIN(TestEditSeries)
#include "test_edit_series.moc"
