// The command table's slots and its first-match lookups.
#include "profiles/CommandTable.h"

#include <QTest>

// Fills fresh tables slot by slot and checks what the look-ups return. Word slot 0 of a profile
// holds the profile's own name, while words and profiles count from 1, which lets 0 mean "not
// found". Looking up an empty name finds the first free slot.
class TestCommandTable : public QObject {
    Q_OBJECT
private slots:
    void emptyTable()
    {
        CommandTable table;
        QCOMPARE(table.FindApp(QString()), 1); // the first free slot
        QCOMPARE(table.FindApp("Game"), 0);
        QCOMPARE(table.FindWord(1, QString()), 1);
        // Both indexes may reach MaxSlot itself, not just MaxSlot - 1.
        QVERIFY(table.at(CommandTable::MaxSlot, CommandTable::MaxSlot).ObName.isEmpty());
    }

    void lookupsAreExactAndFirstMatch()
    {
        CommandTable table;
        table.entry(1, 0).ObName = "Racer";
        table.entry(2, 0).ObName = "Racer";
        table.entry(3, 0).ObName = "racer";
        table.entry(1, 1).ObName = "brake";
        table.entry(1, 2).ObName = "brake";
        QCOMPARE(table.FindApp("Racer"), 1);
        QCOMPARE(table.FindApp("racer"), 3);
        QCOMPARE(table.FindApp("Racer "), 0);
        QCOMPARE(table.FindApp("RACER"), 0);
        // Slots 1 to 3 are taken, so the first free one is 4.
        QCOMPARE(table.FindApp(QString()), 4);
        QCOMPARE(table.FindWord(1, "brake"), 1);
        QCOMPARE(table.FindWord(1, "Brake"), 0);
        QCOMPARE(table.FindWord(2, "brake"), 0);
    }

    void freeSlotsBetweenUsedOnes()
    {
        CommandTable table;
        table.entry(1, 0).ObName = "Game";
        for (int w = 1; w <= 3; ++w)
            table.entry(1, w).ObName = QString("w%1").arg(w);
        // An empty name alone makes a slot free, even though its command is still filled in; the
        // words after it keep their slots.
        table.entry(1, 2).ObName.clear(); // a deleted word, before the reload
        table.entry(1, 2).Command = "still here";
        QCOMPARE(table.FindWord(1, QString()), 2);
        QCOMPARE(table.FindWord(1, "w3"), 3);
        QCOMPARE(table.FindWord(1, "still here"), 0); // commands are never looked up
    }

    void aFullTableHasNoFreeSlot()
    {
        CommandTable table;
        for (int p = 1; p <= CommandTable::MaxSlot; ++p)
            table.entry(p, 0).ObName = QString("P%1").arg(p);
        for (int w = 1; w <= CommandTable::MaxSlot; ++w)
            table.entry(5, w).ObName = QString("w%1").arg(w);
        // With no empty name left, asking for a free slot gives 0, the same answer as for a
        // missing name.
        QCOMPARE(table.FindApp(QString()), 0);
        QCOMPARE(table.FindApp("missing"), 0);
        QCOMPARE(table.FindApp("P1024"), 1024);
        QCOMPARE(table.FindWord(5, QString()), 0);
        QCOMPARE(table.FindWord(5, "w1024"), 1024);
    }

    void clearEmptiesEverything()
    {
        CommandTable table;
        table.entry(7, 9).Command = "x";
        table.entry(7, 0).ObName = "P";
        table.clear();
        QVERIFY(table.at(7, 9).Command.isEmpty());
        QCOMPARE(table.FindApp(QString()), 1);
        // Clearing also forgets that word slot 9 was written; -1 means none.
        QCOMPARE(table.lastWrittenWordSlot(7), -1);
    }
};

QTEST_APPLESS_MAIN(TestCommandTable)
#include "test_command_table.moc"
