// Reading and writing voice files: the grammar, the log lines and the exact bytes.
#include "history/TextFile.h"
#include "profiles/VoiceFile.h"

#include <QTest>

namespace {

// Checks the voice file reader and writer against literal bytes and against each other. load
// decodes bytes and parses them into a table, save turns a table back into encoded bytes, and both
// gather the log lines through a callback. describe flattens a table into short strings, so a
// comparison covers slot numbers as well as values. Each test builds its own tables, so none
// depends on another having run first.
struct Loaded {
    CommandTable table;
    QStringList log;
    VoiceFileLeftOut leftOut;
};

Loaded load(const QByteArray &bytes)
{
    Loaded l;
    l.leftOut = parseVoiceFile(textfile::decode(bytes), l.table, [&](const QString &line) { l.log << line; });
    return l;
}

QByteArray save(const CommandTable &table, QStringList *log = nullptr)
{
    QStringList lines;
    const QString text = writeVoiceFile(table, [&](const QString &line) { lines << line; });
    // Replaces whatever the caller's list held, so one list can serve several saves without mixing
    // their lines.
    if (log)
        *log = lines;
    return textfile::encode(text);
}

// Profiles as "name|pcs" and words as "  word|command", one a line, for compact comparisons.
QStringList describe(const CommandTable &table)
{
    QStringList out;
    for (int p = 0; p <= CommandTable::MaxSlot; ++p) {
        // Entry 0 of a slot holds the profile's name and PCS; its words start at 1. A negative
        // result means nothing to show. Slot 0 is scanned too, because words met before any header
        // land there.
        const int last = table.lastWrittenWordSlot(p);
        if (last < 0)
            continue;
        out << QString("%1:%2|%3").arg(p).arg(table.at(p, 0).ObName, table.at(p, 0).Command);
        // An empty entry below last still gets its line, so a gap between words shows up in the
        // comparison.
        for (int w = 1; w <= last; ++w)
            out << QString("  %1:%2|%3").arg(w).arg(table.at(p, w).ObName, table.at(p, w).Command);
    }
    return out;
}

} // namespace

class TestVoiceFile : public QObject {
    Q_OBJECT
private slots:
    void reader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<int>("wordsBeforeHeader"); // what the load tells the user the next save drops
        QTest::addColumn<int>("unnamedProfiles");
        QTest::newRow("empty file") << QByteArray() << QStringList() << 0 << 0;
        // The literal is split after \xAC because a hex escape takes every hex digit that follows:
        // unsplit, the c of cr would become part of it.
        QTest::newRow("profile with PCS and words")
            << QByteArray("[Game]\r\ncomputer\r\nfire\r\n \r\nreload\r\n\xAC"
                          "cr\r\n")
            << QStringList{"1:Game|computer", "  1:fire| ", QString::fromUtf16(u"  2:reload|\u00ACcr")} << 0 << 0;
        // An empty line has a meaning only by position: right after a header or a word it is that
        // entry's empty value, not a separator.
        QTest::newRow("empty PCS and command are the lines after")
            << QByteArray("[A]\r\n\r\nw\r\n\r\n[B]\r\n\r\n") << QStringList{"1:A|", "  1:w|", "2:B|"} << 0 << 0;
        QTest::newRow("a PCS or command beginning with [ is a value")
            << QByteArray("[A]\r\n[x]\r\nw\r\n[y]\r\n") << QStringList{"1:A|[x]", "  1:w|[y]"} << 0 << 0;
        QTest::newRow("blank lines between entries are skipped")
            << QByteArray("\r\n[A]\r\np\r\n\r\n\r\nw\r\nc\r\n\r\n[B]\r\nq\r\n")
            << QStringList{"1:A|p", "  1:w|c", "2:B|q"} << 0 << 0;
        QTest::newRow("a header without its bracket loses its last character")
            << QByteArray("[abc\r\np\r\n") << QStringList{"1:ab|p"} << 0 << 0;
        // The profile is counted but still loaded with its PCS and words; it is the writer that
        // drops a profile without a name.
        QTest::newRow("[] is a free slot, and told")
            << QByteArray("[]\r\np\r\nw\r\nc\r\n") << QStringList{"1:|p", "  1:w|c"} << 0 << 1;
        QTest::newRow("a lone [ has no room for a name, and is told")
            << QByteArray("[\r\np\r\n") << QStringList{"1:|p"} << 0 << 1;
        // Only a line with no characters at all counts as blank, so two spaces where a word is
        // expected become the word.
        QTest::newRow("a line of spaces is a word")
            << QByteArray("[A]\r\np\r\n  \r\nc\r\n") << QStringList{"1:A|p", "  1:  |c"} << 0 << 0;
        QTest::newRow("a lone LF stays part of its line")
            << QByteArray("[A]\r\np\nq\r\n") << QStringList{"1:A|p\nq"} << 0 << 0;
        QTest::newRow("file ends after a header") << QByteArray("[A]") << QStringList{"1:A|"} << 0 << 0;
        QTest::newRow("file ends after a word")
            << QByteArray("[A]\r\n\r\nw") << QStringList{"1:A|", "  1:w|"} << 0 << 0;
        // The count is of words, not lines: stray/x and more/y make 2. They are numbered from 1,
        // as in a real profile.
        QTest::newRow("words before the first header go to slot 0, and are told")
            << QByteArray("stray\r\nx\r\nmore\r\ny\r\n[A]\r\np\r\n")
            << QStringList{"0:|", "  1:stray|x", "  2:more|y", "1:A|p"} << 2 << 0;
        // The length is given because the text has a NUL inside: 5 bytes of header, CRLF, p and
        // CRLF make 10. Without it the array would end after [A.
        QTest::newRow("NUL bytes are kept")
            << QByteArray("[A\0B]\r\np\r\n", 10) << QStringList{QString("1:A") + QChar(0) + "B|p"} << 0 << 0;
    }
    void reader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, table);
        QFETCH(int, wordsBeforeHeader);
        QFETCH(int, unnamedProfiles);
        const Loaded l = load(bytes);
        QCOMPARE(describe(l.table), table);
        QCOMPARE(l.leftOut.wordsBeforeHeader, wordsBeforeHeader);
        QCOMPARE(l.leftOut.unnamedProfiles, unnamedProfiles);
        // No row comes near the table's limits, so nothing may be reported as left out for want of
        // room.
        QCOMPARE(l.leftOut.profilesLeftOut + l.leftOut.wordsLeftOut, 0);
    }

    void readerLogsEveryValueInOrder()
    {
        const Loaded l = load("[Game]\r\ncomputer\r\nfire\r\n\r\n");
        // Each value is logged as it is stored, name before command, even when it is empty. One
        // empty line closes the log, and it is there for an empty file too.
        QCOMPARE(l.log, (QStringList{"AppWord(1, 0).ObName Recorded as: \"Game\"",
                                     "AppWord(1, 0).Command Recorded as: \"computer\"",
                                     "AppWord(1, 1).ObName Recorded as: \"fire\"",
                                     "AppWord(1, 1).Command Recorded as: \"\"", ""}));
        QCOMPARE(load(QByteArray()).log, QStringList{QString()});
    }

    void writerWritesExactBytesAndLogs()
    {
        CommandTable table;
        table.entry(1, 0).ObName = "Game";
        table.entry(1, 0).Command = "computer";
        table.entry(1, 1).ObName = "fire";
        table.entry(1, 1).Command = " ";
        // Leaves a hole between words 1 and 3, which the writer must pass over without writing
        // empty lines for it.
        table.entry(1, 2) = {}; // a deleted word
        table.entry(1, 3).ObName = "reload";
        table.entry(1, 3).Command = QString::fromUtf16(u"\u00ACcr`013");
        // Slot 2 has a PCS and a word but no name, so neither the file nor the log may mention it.
        table.entry(2, 0).Command = "free slot's PCS";
        table.entry(2, 1).ObName = "free slot's word";
        table.entry(3, 0).ObName = "Editor";
        QStringList log;
        QCOMPARE(save(table, &log), QByteArray("[Game]\r\ncomputer\r\nfire\r\n \r\nreload\r\n\xAC"
                                               "cr`013\r\n[Editor]\r\n\r\n"));
        // The log keeps the table's slot numbers: reload is the second word in the file but is
        // logged as word 3. A profile's PCS is written to the file without a log line of its own.
        QCOMPARE(log, (QStringList{"Saved Line AppWord(1, 0).ObName = [Game]", "Saved Line AppWord(1, 1).ObName = fire",
                                   "Saved Line AppWord(1, 1).Command =  ", "Saved Line AppWord(1, 3).ObName = reload",
                                   QString::fromUtf16(u"Saved Line AppWord(1, 3).Command = \u00ACcr`013"),
                                   "Saved Line AppWord(3, 0).ObName = [Editor]", ""}));
    }

    void anEmptyTableSavesAsAnEmptyFile()
    {
        QStringList log;
        QCOMPARE(save(CommandTable(), &log), QByteArray());
        QCOMPARE(log, QStringList{QString()});
    }

    void savingWhatWasLoadedGivesTheSameBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("typical") << QByteArray("[Game]\r\ncomputer\r\nfire\r\n \r\nreload\r\n\xAC"
                                               "cr\r\n"
                                               "[Notes]\r\n\r\nhello\r\nHello, World!\xAC"
                                               "cr\r\n");
        QTest::newRow("values that look like headers") << QByteArray("[A]\r\n[B]\r\nw\r\n[c]\r\n");
        // Puts byte values 1 to 255 except CR into a single command, 254 bytes in all. LF can stay
        // because only CRLF ends a line. Any byte that decode and encode don't map back to itself
        // fails the row.
        QTest::newRow("every code page byte in a command") << [] {
            QByteArray b("[A]\r\n\r\nw\r\n");
            for (int c = 1; c < 256; ++c)
                if (c != '\r')
                    b.append(char(c));
            return b + "\r\n";
        }();
    }
    void savingWhatWasLoadedGivesTheSameBytes()
    {
        QFETCH(QByteArray, bytes);
        const Loaded first = load(bytes);
        const QByteArray saved = save(first.table);
        // Holds only for files already in the form the writer produces. Blank lines between
        // entries, for example, are skipped on loading and would not come back.
        QCOMPARE(saved, bytes);
        QCOMPARE(save(load(saved).table), saved);
    }

    void loadingClosesUpFreeSlots()
    {
        CommandTable table;
        table.entry(1, 0).ObName = "A";
        table.entry(3, 0).ObName = "C";
        table.entry(3, 1).ObName = "w1";
        table.entry(3, 3).ObName = "w3";
        // The file carries no slot numbers, so the reader counts from 1 again: profile 3 becomes
        // 2, and its word 3 becomes word 2.
        const Loaded l = load(save(table));
        QCOMPARE(describe(l.table), (QStringList{"1:A|", "2:C|", "  1:w1|", "  2:w3|"}));
    }

    void moreThanTheTableHoldsIsReportedNotLoaded()
    {
        QByteArray bytes;
        // With the extra profile added after the loop this makes MaxSlot + 3 profiles. Slot 0
        // takes none of them, so exactly 3 find no room.
        for (int p = 1; p <= CommandTable::MaxSlot + 2; ++p)
            bytes += "[P" + QByteArray::number(p) + "]\r\n\r\nw\r\nc\r\n";
        bytes += "[Big]\r\n\r\n"; // the 1027th profile: left out with its words
        QByteArray big("[Many]\r\n\r\n");
        for (int w = 1; w <= CommandTable::MaxSlot + 3; ++w)
            big += "w" + QByteArray::number(w) + "\r\nc\r\n";
        const Loaded profiles = load(bytes);
        QCOMPARE(profiles.leftOut.profilesLeftOut, 3);
        // The last slot must hold the profile that belongs there, which shows that the surplus
        // ones did not overwrite it.
        QCOMPARE(profiles.table.at(1024, 0).ObName, QString("P1024"));
        const Loaded words = load(big);
        QCOMPARE(words.leftOut.wordsLeftOut, 3);
        QCOMPARE(words.table.at(1, 1024).ObName, QString("w1024"));
        // FindWord gives 0 when there is no such word; 0 can't be a word's slot, since that entry
        // is the profile itself.
        QCOMPARE(words.table.FindWord(1, "w1025"), 0);
    }
};

QTEST_APPLESS_MAIN(TestVoiceFile)
#include "test_voice_file.moc"
