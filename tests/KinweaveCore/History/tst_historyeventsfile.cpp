/*
 * Checks the tab-separated file of history events and the database built from two such files. The
 * first tests go from bytes to lines and from lines to bytes, then make writes fail in two ways.
 * The last one writes a built-in and a custom file, points HistoryDatabase at them, builds it and
 * asks it for events. The paths have to be set before the database is initialised, and since they
 * are static they are put back at the end.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/History/HistoryDatabase.h"
#include "KinweaveCore/History/HistoryEventsFile.h"
#include "KinweaveCore/Model/Entities/HistoryCategory.h"
#include "KinweaveCore/Model/Entities/HistoryEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/NotificationCenter.h"

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using Line = HistoryEventsFile::Line;
// Makes Line known to Qt's meta types, which the QList<Line> column of the writing test is stored
// through.
Q_DECLARE_METATYPE(HistoryEventsFile::Line)

class TestHistoryEventsFile : public QObject
{
    Q_OBJECT

private slots:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("last line without line feed")
            << QByteArray("1860\t\tFlood\t_HDB_Custom\t\n1870\t\tDam\tX\tDam")
            << QStringList {"Flood", "Dam"};
        // A line needs exactly four tabs. "Five" ends in a tab, which makes an empty fifth field
        // and keeps it; one tab less or more drops the line without harm to the others.
        QTest::newRow("four and six fields dropped")
            << QByteArray("1860\t\tFour\tx\n1861\t\tFive\tx\t\n1862\t\tSix\tx\t\t\n") << QStringList {"Five"};
        QTest::newRow("empty") << QByteArray() << QStringList();
        // The bytes FF and FE never occur in UTF-8. The whole file then gives no events, rather
        // than a title with replacement characters.
        QTest::newRow("not UTF-8") << QByteArray("1860\t\tFl\xff\xfeood\tx\t\n") << QStringList();
    }

    void reading()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, titles);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("events.hdbref"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Closing flushes the bytes; without it read() could find a file that is still empty.
        file.close();
        QStringList read;
        for (const Line &line : HistoryEventsFile::read(path))
            read << line.title;
        QCOMPARE(read, titles);
    }

    // Read then written again, a file comes back with every category the user's and each line
    // ended; tabs and line feeds in values become blanks; no list writes an empty file.
    void writing_data()
    {
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QByteArray>("written");
        // The second line has no start date. The file layer keeps such a line, and only the
        // database leaves it out.
        QTest::newRow("round trip")
            << HistoryEventsFile::parse(QStringLiteral("1860\t1861\tFlood\tOther\twiki\n\t\tUnnamed\t\t"))
            << QByteArray("1860\t1861\tFlood\t_HDB_Custom\twiki\n\t\tUnnamed\t_HDB_Custom\t\n");
        // Left as they are, the tab would add a field and the line feed would split the line, and
        // neither part would read back as this event. Each becomes one blank.
        QTest::newRow("tabs and line feeds")
            << QList<Line> {{.startDate = "1860", .title = "Great\tFlood\nof the year", .link = "a\tb"}}
            << QByteArray("1860\t\tGreat Flood of the year\t_HDB_Custom\ta b\n");
        // The file is opened for reading in the test, so an empty list still has to create it.
        QTest::newRow("empty list") << QList<Line>() << QByteArray();
    }

    void writing()
    {
        QFETCH(QList<Line>, lines);
        QFETCH(QByteArray, written);
        // The test itself sets the category on every line, which is why "Other" in the first row
        // is expected as the custom one.
        for (Line &line : lines)
            line.category = QString::fromLatin1(HistoryEventsFile::customCategoryName);
        QTemporaryDir dir;
        // The folder is made when missing.
        const QString path = dir.filePath(QStringLiteral("Kinweave/Custom History Events.hdbref"));
        QVERIFY(HistoryEventsFile::write(path, lines));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);
    }

    // A write that cannot happen says so and leaves the file as it was.
    void aFailedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("not-a-folder"));
        QFile plain(blocker);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QString error;
        // The path leads through a plain file as if it were a folder. That fails for every user,
        // the superuser too, so it is tried before the skip below.
        QVERIFY(
            !HistoryEventsFile::write(blocker + QStringLiteral("/events.hdbref"), {{.title = "x"}}, &error));
        QVERIFY(!error.isEmpty());

        if (geteuid() == 0)
            QSKIP("Folder permissions do not bind the superuser");
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/events.hdbref");
        QVERIFY(HistoryEventsFile::write(path, {{.startDate = "1860", .title = "Old"}}));
        // The folder can be read but takes no new entries. The old file itself stays writable, so
        // this write only fails when write() puts a new file in place instead of changing the old
        // one where it stands.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(!HistoryEventsFile::write(path, {{.startDate = "1900", .title = "New"}}, &error));
        // The right to write comes back before the comparison, since a failing QCOMPARE leaves the
        // method and QTemporaryDir could not empty the folder then.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // value(0) gives a default line when nothing was read, so a lost file shows as a wrong
        // title and not as a crash.
        QCOMPARE(HistoryEventsFile::read(path).value(0).title, QStringLiteral("Old"));
    }

    // The database reads both files, puts the user's events in their own category, skips what has
    // no start, and tells of the change.
    void theDatabaseRebuildsFromBothFiles()
    {
        QTemporaryDir dir;
        const QString builtIn = dir.filePath(QStringLiteral("built-in.hdbref"));
        const QString custom = dir.filePath(QStringLiteral("custom.hdbref"));
        QVERIFY(HistoryEventsFile::write(builtIn,
            {{.startDate = "1914",
                 .endDate = "1918",
                 .title = "War",
                 .category = "_HDB_Wars",
                 .link = "World War I"},
                {.startDate = "1969-07-20", .title = "Moon", .category = "_HDB_Exploration"},
                {.startDate = "", .title = "Undated", .category = "_HDB_Wars"}}));
        // The file claims the wars category, but an event from the custom file must end up in
        // _HDB_Custom, as checked below.
        QVERIFY(HistoryEventsFile::write(
            custom, {{.startDate = "1916", .title = "Mine", .category = "_HDB_Wars"}}));
        HistoryDatabase::setBuiltInEventsPath(builtIn);
        HistoryDatabase::setCustomEventsPath(custom);
        QStringList notices;
        QObject owner;
        // Both names share one list, so the comparison below proves that each notice comes once
        // and that the one before the change comes first.
        for (const char *name : {HistoryKeys::HistoryDatabaseWillChangeNotification,
                 HistoryKeys::HistoryDatabaseDidChangeNotification})
            NotificationCenter::defaultCenter()->addObserver(&owner, QString::fromLatin1(name),
                [&notices](const Notification &notice) { notices << notice.name; });
        HistoryDatabase::initializeHistoryDatabase();
        HistoryDatabase *database = HistoryDatabase::sharedHistoryDatabase();
        QCOMPARE(notices, (QStringList {"HistoryDatabaseWillChange", "HistoryDatabaseDidChange"}));
        // The span from 1915 to 1920 takes in the war, which began in 1914 but lasts until 1918,
        // and the custom event of 1916. The moon landing of 1969 lies outside.
        const QDateTime from(QDate(1915, 1, 1), QTime(0, 0));
        const QDateTime to(QDate(1920, 1, 1), QTime(0, 0));
        QStringList titles;
        for (HistoryEvent *event : database->eventsBetweenDate(from, to))
            titles << event->title() + QLatin1Char('/') + event->historyCategory()->name();
        QCOMPARE(titles, (QStringList {"War/_HDB_Wars", "Mine/_HDB_Custom"}));
        QCOMPARE(database->eventsBetweenDate(from, to, QStringList {"_HDB_Custom"}).size(), qsizetype(1));
        // An empty list of categories means no category at all; only the call without the list
        // means all of them.
        QCOMPARE(database->eventsBetweenDate(from, to, QStringList()).size(), qsizetype(0));
        HistoryEvent *war = database->eventsBetweenDate(from, to).first();
        QCOMPARE(war->dateString(), QStringLiteral("1914–1918"));
        QCOMPARE(war->wikiLink(), QStringLiteral("wiki/World_War_I"));
        // From 1 January 1900 to the war's start in 1914 makes 14 whole years; the end in 1918
        // plays no part.
        QCOMPARE(war->ageSinceDateAsString(QDateTime(QDate(1900, 1, 1), QTime(12, 0))),
            QStringLiteral("14 years"));
        // An invalid date gives an empty text and not an age counted from nowhere.
        QVERIFY(war->ageSinceDateAsString(QDateTime()).isEmpty());
        // The database is closed only after the last use of the events it gave out, and before the
        // paths change under it.
        HistoryDatabase::closeHistoryDatabase();
        HistoryDatabase::setBuiltInEventsPath(QStringLiteral(":/data/history/WorldHistory.hdbref"));
        HistoryDatabase::setCustomEventsPath(QString());
    }
};

KW_TEST_MAIN(TestHistoryEventsFile)
#include "tst_historyeventsfile.moc"
