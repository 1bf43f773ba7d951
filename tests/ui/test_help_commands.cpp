// Help and Donate: which documents are asked for, in which order.

#include "ui/HelpCommands.h"
#include "ui/Settings.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using Request = RecordingDocumentOpener::Request;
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
};

void TestHelpCommands::help_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QList<Request>>("expected");

    const QString folder = QStringLiteral("/opt/My Games/Tell wick");
    const QString html = folder + QStringLiteral("/Readme (Html)/index.htm");
    const QString text = folder + QStringLiteral("/Readme.txt");
    QTest::newRow("html readme opens") << folder << QStringList() << QList<Request>{{Request::Document, html}};
    QTest::newRow("html fails: text readme")
        << folder << QStringList{html} << QList<Request>{{Request::Document, html}, {Request::Document, text}};
    QTest::newRow("both fail: nothing more")
        << folder << QStringList{html, text} << QList<Request>{{Request::Document, html}, {Request::Document, text}};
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
    OpenHelp(folder, opener);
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
    OpenDonationPage(opener);
    QCOMPARE(opener.requests, (QList<Request>{{Request::Address, address}}));
}

void TestHelpCommands::donationAddressIsASecureDonationPage()
{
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
    QVERIFY(!opener.openDocument(tmp.path() + QStringLiteral("/Readme (Html)/index.htm")));
    QVERIFY(!opener.openDocument(tmp.path())); // a folder is no document
}

QTEST_MAIN(TestHelpCommands)
#include "test_help_commands.moc"
