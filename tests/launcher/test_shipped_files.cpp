// The files that ship in the program folder: the exact bytes of Default.voi,
// the user guide's coverage of the command language, and the laid-out folder.

#include "history/TextFile.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

namespace {

// dataDir holds the files as they are to ship, appDir the folder laid out with them;
// programFolderIsLaidOut compares the two.
const QString dataDir = QStringLiteral(DATA_DIR);
const QString appDir = QStringLiteral(APP_DIR);

// Empty for a missing file as well, so the callers have to turn empty bytes down.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every line ends with CR LF; no lone CR or LF anywhere.
bool crlfEverywhere(const QByteArray &bytes, QString *why)
{
    // A pair is checked from both sides: LF must follow each CR, and CR must precede each LF. In
    // "a\n" the LF at byte 1 is reported, in "a\r\r\n" the CR at byte 1.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool cr = bytes[i] == '\r';
        const bool lf = bytes[i] == '\n';
        if (cr && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) {
            *why = QStringLiteral("lone CR at byte %1").arg(i);
            return false;
        }
        if (lf && (i == 0 || bytes[i - 1] != '\r')) {
            *why = QStringLiteral("lone LF at byte %1").arg(i);
            return false;
        }
    }
    // Turns down empty input too, which the loop lets through.
    if (!bytes.endsWith("\r\n")) {
        *why = QStringLiteral("the last line has no CR LF");
        return false;
    }
    return true;
}

// Why a command would not play as its author meant, or empty when it plays.
QString commandProblem(const QString &command)
{
    // Kept in lower case, as the code found is lowered before the search. Each has two characters,
    // so an escape sign with F10 is read as the code f1 and then a plain 0.
    static const QStringList codes = {"13", "cr", "sm", "up", "dn", "lt", "rt", "f1", "f2", "f3", "f4",
                                      "f5", "f6", "f7", "f8", "f9", "fx", "fy", "fz", "es", "tb", "bs",
                                      "de", "in", "hm", "en", "pu", "pd", "wn", "s+", "c+", "a+", "w+",
                                      "hd", "hu", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"};
    // The step depends on what stands at p: 3 for the escape sign with its code, 4 for a back
    // quote with three digits, 1 for a plain character. For the sign, cr, `065 and a, p goes
    // through 0, 3, 7 and ends at 8.
    for (qsizetype p = 0; p < command.size();) {
        const QChar c = command[p];
        if (c == QChar(0x00AC)) {
            // At the end of the command mid gives fewer than two characters, which match no code,
            // so a sign left hanging is reported.
            const QString code = command.mid(p + 1, 2);
            if (!codes.contains(code.toLower()))
                return QStringLiteral("unknown code \u00ac%1").arg(code);
            p += 3;
        } else if (c == QLatin1Char('`')) {
            const QString group = command.mid(p + 1, 3);
            bool ok = false;
            const int value = group.toInt(&ok);
            // toInt alone would take +12 for 12, so the first character must be a digit. The size
            // catches a group cut short by the end of the command, and 256 to 999 fail on the
            // range.
            if (group.size() != 3 || !ok || value > 255 || !group.at(0).isDigit())
                return QStringLiteral("bad key number `%1").arg(group);
            p += 4;
        } else {
            ++p;
        }
    }
    return {};
}

// pcs may be empty. words holds each word with its command in file order, doubles included, so
// that the test can find them.
struct Profile {
    QString name, pcs;
    QList<QPair<QString, QString>> words;
};

} // namespace

// Checks files on disk without starting either program. Default.voi is looked at first as bytes,
// for line ends and encoding, then as text, taken apart into profiles whose names, words and
// commands have to follow the rules. The guides are searched for the terms they must explain, and
// the laid-out folder is compared with the files it was made from. The tests share only the two
// paths and the helpers above, and change nothing, so their order does not matter.
class TestShippedFiles : public QObject {
    Q_OBJECT

private slots:
    void defaultVoiIsAValidVoiceFile();
    void guidesCoverTheCommandLanguage_data();
    void guidesCoverTheCommandLanguage();
    void readmeTxtHasCrLf();
    void programFolderIsLaidOut_data();
    void programFolderIsLaidOut();
    void iconIsAPicture();
};

void TestShippedFiles::defaultVoiIsAValidVoiceFile()
{
    const QByteArray bytes = readAll(dataDir + QStringLiteral("/Default.voi"));
    QVERIFY(!bytes.isEmpty());
    QString why;
    // Comes first because the split at CR LF below relies on it: with a lone LF two lines would be
    // read as one.
    QVERIFY2(crlfEverywhere(bytes, &why), qPrintable(why));
    // The escape sign is the single code page byte 0xAC, not UTF-8.
    QVERIFY(bytes.contains('\xac'));
    // In UTF-8 the sign is the bytes C2 AC, so the check above would pass for such a file too;
    // this one tells them apart.
    QVERIFY(!bytes.contains("\xc2\xac"));

    // Text that ends in CR LF splits into one part more than it has lines; that empty part is
    // taken off before the loop.
    QStringList lines = textfile::decode(bytes).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.takeLast(), QString()); // after the last CR LF
    QList<Profile> profiles;
    static const QRegularExpression reserved(QStringLiteral("[.\\[\\]\\\\/]"));
    // Words of a to z with one space between them: "new game" passes, "New game" and "page 2" do
    // not.
    static const QRegularExpression speakable(QStringLiteral("^[a-z]+( [a-z]+)*$"));
    // Lines are read in pairs, a name in brackets with its PCS or a word with its command, so i
    // goes up by two.
    for (qsizetype i = 0; i < lines.size();) {
        const QString &line = lines[i];
        // Only the first line of a pair is checked here. The second may be empty after a profile
        // name, where it means that there is no PCS.
        QVERIFY2(!line.isEmpty(), qPrintable(QStringLiteral("blank line %1: Tellwick never writes one").arg(i + 1)));
        // Guards the reads of the partner line below.
        QVERIFY2(i + 1 < lines.size(), qPrintable(QStringLiteral("line %1 has no partner line").arg(i + 1)));
        if (line.startsWith(QLatin1Char('['))) {
            // The size rules out a pair of brackets with no name in it.
            QVERIFY2(line.endsWith(QLatin1Char(']')) && line.size() > 2, qPrintable(line));
            profiles.append({line.mid(1, line.size() - 2), lines[i + 1], {}});
            QVERIFY2(!profiles.last().name.contains(reserved), qPrintable(line));
            QVERIFY2(profiles.last().pcs.isEmpty() || profiles.last().pcs.contains(speakable),
                     qPrintable(profiles.last().pcs));
        } else {
            // Has to come before profiles.last(), which needs a list that is not empty.
            QVERIFY2(!profiles.isEmpty(), "a word before the first profile");
            QVERIFY2(line.contains(speakable), qPrintable(QStringLiteral("word \"%1\"").arg(line)));
            const QString problem = commandProblem(lines[i + 1]);
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(line, problem)));
            // commandProblem finds nothing wrong with an empty command, so that case is checked by
            // itself.
            QVERIFY2(!lines[i + 1].isEmpty(), qPrintable(QStringLiteral("word \"%1\" types nothing").arg(line)));
            profiles.last().words.append({line, lines[i + 1]});
        }
        i += 2;
    }

    // A profile without a PCS and a game profile with the PCS "computer", both
    // with words to try at once.
    QVERIFY(profiles.size() >= 2);
    const auto withPcs = [&](const QString &pcs) {
        return std::find_if(profiles.cbegin(), profiles.cend(), [&](const Profile &p) { return p.pcs == pcs; });
    };
    QVERIFY(withPcs(QString()) != profiles.cend());
    QVERIFY(withPcs(QStringLiteral("computer")) != profiles.cend());
    for (const Profile &p : profiles) {
        QVERIFY2(p.words.size() >= 5, qPrintable(p.name));
        QStringList words;
        for (const auto &w : p.words)
            words << w.first;
        // Fewer words after this step mean that one stood twice in the profile. The same word in
        // two profiles is allowed.
        words.removeDuplicates();
        QVERIFY2(words.size() == p.words.size(), qPrintable(QStringLiteral("duplicate word in %1").arg(p.name)));
    }
}

void TestShippedFiles::guidesCoverTheCommandLanguage_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Readme.txt") << QStringLiteral("Readme.txt");
    QTest::newRow("index.htm") << QStringLiteral("Readme (Html)/index.htm");
}

void TestShippedFiles::guidesCoverTheCommandLanguage()
{
    QFETCH(QString, file);
    // The guides are read as UTF-8, unlike Default.voi, so the escape sign is searched for as a
    // character, not as the byte AC.
    const QString text = QString::fromUtf8(readAll(dataDir + QLatin1Char('/') + file));
    QVERIFY(!text.isEmpty());
    // The raw text is searched, and case counts, so in index.htm a sign written as an HTML entity
    // would be reported as missing. Of the codes f1 to f9 and p1 to p9 only the first and last are
    // asked for.
    QStringList needed = {"\u00accr",
                          "\u00ac13",
                          "\u00acsm",
                          "\u00acup",
                          "\u00acdn",
                          "\u00aclt",
                          "\u00acrt",
                          "\u00acf1",
                          "\u00acf9",
                          "\u00acfx",
                          "\u00acfy",
                          "\u00acfz",
                          "\u00acF10",
                          "\u00aces",
                          "\u00actb",
                          "\u00acbs",
                          "\u00acde",
                          "\u00acin",
                          "\u00achm",
                          "\u00acen",
                          "\u00acpu",
                          "\u00acpd",
                          "\u00acwn",
                          "\u00acs+",
                          "\u00acc+",
                          "\u00aca+",
                          "\u00acw+",
                          "\u00achd",
                          "\u00achu",
                          "\u00acp1",
                          "\u00acp9",
                          "`112",
                          "`013",
                          "255",
                          "PCS",
                          "Pre-Command String",
                          "Hands Free",
                          "Editor",
                          "New App/Game...",
                          "New Word...",
                          "PCS...",
                          "Exit Tellwick",
                          "Restore Tellwick",
                          "Hide Tellwick",
                          "History...",
                          "Logs",
                          "Recent.dat",
                          "Default.voi",
                          "status line",
                          "Microphone.dat",
                          "Train My Voice...",
                          "Forget My Voice",
                          "Trained Voice",
                          "File changed on disk",
                          "byte-order mark",
                          "Shift+F10",
                          "Ctrl+Q",
                          "Escape",
                          "0172",
                          "US English",
                          "nothing is recognised",
                          "~/.local/share/tellwick"};
    // All the missing terms are gathered first, so that one failure names them together.
    QStringList missing;
    for (const QString &word : std::as_const(needed))
        if (!text.contains(word))
            missing << word;
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void TestShippedFiles::readmeTxtHasCrLf()
{
    QString why;
    // A missing file fails here too, since empty bytes do not end with CR LF.
    QVERIFY2(crlfEverywhere(readAll(dataDir + QStringLiteral("/Readme.txt")), &why), qPrintable(why));
}

void TestShippedFiles::programFolderIsLaidOut_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Readme.txt") << QStringLiteral("Readme.txt");
    QTest::newRow("index.htm") << QStringLiteral("Readme (Html)/index.htm");
    QTest::newRow("icon") << QStringLiteral("tellwick.png");
}

void TestShippedFiles::programFolderIsLaidOut()
{
    QFETCH(QString, file);
    const QByteArray shipped = readAll(dataDir + QLatin1Char('/') + file);
    // Without this, a file missing from both folders would compare as equal.
    QVERIFY(!shipped.isEmpty());
    QCOMPARE(readAll(appDir + QLatin1Char('/') + file), shipped);
    // Default.voi only has to be there; its bytes are not compared.
    QVERIFY(QFile::exists(appDir + QStringLiteral("/Default.voi")));
}

void TestShippedFiles::iconIsAPicture()
{
    QImage icon;
    QVERIFY(icon.load(dataDir + QStringLiteral("/tellwick.png")));
    // The icon has to be square and at least 32 pixels wide: 32 by 32 passes, 48 by 32 does not.
    QVERIFY(icon.width() >= 32 && icon.width() == icon.height());
    QVERIFY(icon.hasAlphaChannel());
}

// QImage can load a picture without a QGuiApplication, so this test needs no display.
QTEST_GUILESS_MAIN(TestShippedFiles)
#include "test_shipped_files.moc"
