// Help and Donate: which documents are asked for, in which order.

#include "ui/Settings.h"
#include "ui/help/HelpCommands.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using Request = RecordingDocumentOpener::Request;
// Makes the list known to Qt's meta type system, so that it can be a column of test data.
Q_DECLARE_METATYPE(QList<Request>)

class TestHelpCommands : public QObject {
    Q_OBJECT

private slots:
    void help_data();
    void help();
    void donateOpensTheOneAddress_data();
    void donateOpensTheOneAddress();
    void donationAddressIsASecureDonationPage();
    void desktopOpenerRefusesMissingFiles();
    void desktopOpenerHearsWhetherAProgramTookIt_data();
    void desktopOpenerHearsWhetherAProgramTookIt();
};

void TestHelpCommands::help_data()
{
    QTest::addColumn<QString>("folder");
    // The paths that the recording opener is to turn down; it logs those requests as well, so
    // expected lists refused ones too.
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QList<Request>>("expected");

    const QString folder = QStringLiteral("/opt/My Games/Tell wick");
    const QString html = folder + QStringLiteral("/Readme (Html)/index.htm");
    const QString text = folder + QStringLiteral("/Readme.txt");
    QTest::newRow("html readme opens") << folder << QStringList() << QList<Request>{{Request::Document, html}};
    QTest::newRow("html fails: text readme")
        << folder << QStringList{html} << QList<Request>{{Request::Document, html}, {Request::Document, text}};
    // The same two requests as in the row above: when the text readme is refused as well, there is
    // no third attempt.
    QTest::newRow("both fail: nothing more")
        << folder << QStringList{html, text} << QList<Request>{{Request::Document, html}, {Request::Document, text}};
    // The expected paths hold the accent, the spaces and the ampersand unchanged, so
    // percent-encoding or quoting them on the way would fail. Refusing the first document sends
    // both paths through the check.
    const QString odd = QStringLiteral("/home/j\u00f6rg/Spiele & Co/Tellwick");
    QTest::newRow("folder with spaces and accents")
        << odd << QStringList{odd + QStringLiteral("/Readme (Html)/index.htm")}
        << QList<Request>{{Request::Document, odd + QStringLiteral("/Readme (Html)/index.htm")},
                          {Request::Document, odd + QStringLiteral("/Readme.txt")}};
}

void TestHelpCommands::help()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, refused);
    QFETCH(QList<Request>, expected);
    RecordingDocumentOpener opener;
    opener.refused = refused;
    openHelp(folder, opener);
    // Compares the whole log, so an extra request, a wrong kind or a swapped order fails too.
    QCOMPARE(opener.requests, expected);
}

void TestHelpCommands::donateOpensTheOneAddress_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("page opens") << false;
    QTest::newRow("failure is silent, no retry") << true;
}

void TestHelpCommands::donateOpensTheOneAddress()
{
    QFETCH(bool, fails);
    RecordingDocumentOpener opener;
    const QString address = QString::fromLatin1(settings::DonationPageAddress);
    if (fails)
        opener.refused << address;
    openDonationPage(opener);
    // One request is expected in both rows, so a second try after a failure would show up as a
    // longer list.
    QCOMPARE(opener.requests, (QList<Request>{{Request::Address, address}}));
}

void TestHelpCommands::donationAddressIsASecureDonationPage()
{
    // Strict mode reports a malformed address, where the default mode would try to repair it.
    const QUrl url(QString::fromLatin1(settings::DonationPageAddress), QUrl::StrictMode);
    QVERIFY2(url.isValid(), qPrintable(url.errorString()));
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    const QUrlQuery query(url);
    QVERIFY(
        query.queryItemValue(QStringLiteral("business"), QUrl::FullyDecoded).contains(QLatin1Char('@'))); // recipient
    QVERIFY(!query.queryItemValue(QStringLiteral("item_name")).isEmpty());
    QCOMPARE(query.queryItemValue(QStringLiteral("currency_code")).size(), 3);
}

void TestHelpCommands::desktopOpenerRefusesMissingFiles()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    DesktopDocumentOpener opener;
    // The temporary folder is empty, so this path leads to no file.
    QVERIFY(!opener.openDocument(tmp.path() + QStringLiteral("/Readme (Html)/index.htm")));
    QVERIFY(!opener.openDocument(tmp.path())); // a folder is no document
}

// xdg-open tells by its exit code whether it found a program: 0 it did, 3 no
// program is there for the document. Here a script in its place answers.
void TestHelpCommands::desktopOpenerHearsWhetherAProgramTookIt_data()
{
    QTest::addColumn<QString>("script"); // empty: no xdg-open at all
    QTest::addColumn<bool>("opened");
    QTest::newRow("a viewer took it") << "exit 0" << true;
    QTest::newRow("no program for it") << "exit 3" << false;
    // The exec turns the script into the sleep itself, which is still running long after the call.
    // The opener must count that as opened. The full path is needed because PATH holds just the
    // test's own folder.
    QTest::newRow("viewer runs in the foreground") << "exec /bin/sleep 8" << true;
    QTest::newRow("no xdg-open") << QString() << false;
}

void TestHelpCommands::desktopOpenerHearsWhetherAProgramTookIt()
{
    QFETCH(QString, script);
    QFETCH(bool, opened);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString document = tmp.filePath(QStringLiteral("Readme.txt"));
    const QString asked = tmp.filePath(QStringLiteral("asked"));
    QFile file(document);
    // An empty file is enough: the document has to exist, or it would be refused before a program
    // is asked.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QDir().mkpath(tmp.filePath(QStringLiteral("bin")));
    if (!script.isEmpty()) {
        QFile xdgOpen(tmp.filePath(QStringLiteral("bin/xdg-open")));
        QVERIFY(xdgOpen.open(QIODevice::WriteOnly));
        // The argument is recorded before the answering line, since exit or exec ends the script
        // there. Giving both values to one arg() call keeps a percent sign in the path from being
        // taken for a place marker.
        xdgOpen.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n%2\n").arg(asked, script).toUtf8());
        xdgOpen.close();
        // Without the execute bit the script could not be run, and the row would act like the one
        // with no xdg-open.
        QVERIFY(xdgOpen.setPermissions(xdgOpen.permissions() | QFile::ExeOwner));
    }
    const QByteArray oldPath = qgetenv("PATH");
    // Replaces the whole search path, so an xdg-open installed on the machine cannot answer
    // instead.
    qputenv("PATH", tmp.filePath(QStringLiteral("bin")).toUtf8());
    DesktopDocumentOpener opener;
    const bool result = opener.openDocument(document);
    // Put back before the checks, because a failed check returns at once and would leave the
    // changed PATH to later cases.
    qputenv("PATH", oldPath);

    QCOMPARE(result, opened);
    if (!script.isEmpty()) {
        QFile record(asked);
        QVERIFY(record.open(QIODevice::ReadOnly));
        // The script prints its first argument with no line end, so the path must have arrived
        // whole, as a single argument.
        QCOMPARE(QString::fromUtf8(record.readAll()), document);
    }
}

QTEST_MAIN(TestHelpCommands)
#include "test_help_commands.moc"
