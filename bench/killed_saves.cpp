// Kills a saving process at random moments, again and again, and checks after each kill that the
// databases list, a read-only open and a writable open all show the last saved state: either the
// state before the save or the one it was writing, never a mix and never a refusal.
//   killed_saves [rounds (default 120)] [persons (default 3000)] [seed]
// Prints one "name value unit" line per figure; the exit status is 1 when any round went wrong.
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"
#include "KinweaveCore/Support/Message.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"
#include "tests/support/SavedPackage.h"
#include "tests/support/WriteLock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

const QString kStoreName = QStringLiteral("/Database.sqlite");
const QString kJournalName = QStringLiteral("/Database.sqlite-journal");

// What a reader saw: the number of persons and the last names they carry.
struct State
{
    int persons = -1;
    QSet<QString> lastNames;
    QString error;
    bool operator==(const State &other) const
    {
        return persons == other.persons && lastNames == other.lastNames;
    }
};

QString describe(const State &state)
{
    if (!state.error.isEmpty())
        return state.error;
    QStringList names = state.lastNames.values();
    names.sort();
    return QStringLiteral("%1 persons named %2").arg(state.persons).arg(names.join(QLatin1Char(',')));
}

State openAndRead(const QString &path, bool expectReadOnly)
{
    State state;
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    Message error;
    if (!controller->open(&error)) {
        state.error = error.logLine();
    } else if (controller->isInReadOnlyMode() != expectReadOnly) {
        state.error = QStringLiteral("opened %1").arg(expectReadOnly ? "writable" : "read-only");
    } else {
        const QList<Person *> persons = controller->managedObjectContext()->allPersonsInContext();
        state.persons = int(persons.size());
        for (Person *p : persons)
            state.lastNames.insert(p->lastName());
    }
    CoreDataPackageController::removePackageController(controller);
    return state;
}

bool copyStore(const QString &from, const QString &to)
{
    QDir(to).removeRecursively();
    if (!QDir().mkpath(to) || !QFile::copy(from + kStoreName, to + kStoreName))
        return false;
    return !QFileInfo::exists(from + kJournalName) || QFile::copy(from + kJournalName, to + kJournalName);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir dir;
    UserDefaults::setStorageFolder(dir.path() + QStringLiteral("/settings"));
    if (argc == 4 && qstrcmp(argv[1], "--child-save") == 0)
        return renameEveryoneAndSave(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), 1);

    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 120;
    const int personCount = argc > 2 ? std::max(10, atoi(argv[2])) : 3000;
    const quint32 seed =
        argc > 3 ? quint32(strtoul(argv[3], nullptr, 10)) : QRandomGenerator::system()->generate();
    QRandomGenerator random(seed);
    const QString path = dir.path() + QStringLiteral("/Killed.kwvpkg");
    const QString lockedCopy = dir.path() + QStringLiteral("/Locked.kwvpkg");
    if (!makeSavedPackage(path, personCount, QStringLiteral("Round0")))
        return 1;
    State last;
    last.persons = personCount;
    last.lastNames = {QStringLiteral("Round0")};

    // A save that is not killed gives the range of moments to kill at.
    qint64 saveMilliseconds = 0;
    int kills = 0, killedMidWrite = 0, sawOld = 0, sawNew = 0, failures = 0, privateCopies = 0;
    for (int round = 1; round <= rounds; ++round) {
        const QString name = QStringLiteral("Round%1").arg(round);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-save"), path, name});
        if (!child.waitForStarted() || !child.waitForReadyRead(60000)) {
            std::fprintf(stderr, "round %d: the child did not start its save\n", round);
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        const bool kill = round > 1;
        if (kill) {
            const qint64 delay = random.bounded(qint64(saveMilliseconds * 1.2) + 2);
            QThread::usleep(quint64(delay) * 1000 + random.bounded(1000));
            child.kill();
            ++kills;
        }
        child.waitForFinished(60000);
        if (!kill)
            saveMilliseconds = timer.elapsed();
        if (QFileInfo::exists(path + kJournalName))
            ++killedMidWrite;

        State expectedNew;
        expectedNew.persons = last.persons + 1;
        expectedNew.lastNames = {name};

        // Where nothing may be written: the list and a read-only open of a copy of the package as
        // the kill left it.
        QStringList problems;
        if (!copyStore(path, lockedCopy)) {
            problems << QStringLiteral("no copy");
        } else {
            lockAgainstWriting(lockedCopy, true);
            privateCopies += QFileInfo::exists(lockedCopy + kJournalName) ? 1 : 0;
            State listed;
            {
                DatabasesManagerDatabaseInfo info(lockedCopy, false);
                listed.persons = info.personCount();
            }
            const State readOnly = openAndRead(lockedCopy, true);
            lockAgainstWriting(lockedCopy, false);
            if (!(readOnly == last) && !(readOnly == expectedNew))
                problems << QStringLiteral("read-only open: ") + describe(readOnly);
            else if (listed.persons != readOnly.persons)
                problems << QStringLiteral("locked list: %1 persons").arg(listed.persons);
        }
        // Where the package may be written: the list first (it rolls a cut save back), then the
        // writable open.
        int listedPersons = 0;
        {
            DatabasesManagerDatabaseInfo info(path, false);
            listedPersons = info.personCount();
        }
        const State writable = openAndRead(path, false);
        if (writable == last)
            ++sawOld;
        else if (writable == expectedNew)
            ++sawNew;
        else
            problems << QStringLiteral("writable open: ") + describe(writable);
        if (listedPersons != writable.persons)
            problems << QStringLiteral("list: %1 persons").arg(listedPersons);
        if (!problems.isEmpty()) {
            ++failures;
            std::fprintf(stderr, "round %d (seed %u): %s\n", round, seed,
                qPrintable(problems.join(QStringLiteral("; "))));
        }
        if (writable.persons >= 0)
            last = writable;
    }
    figure("rounds", rounds, "count");
    figure("kills", kills, "count");
    figure("kills_leaving_a_journal", killedMidWrite, "count");
    figure("journals_read_from_a_private_copy", privateCopies, "count");
    figure("old_state_after_kill", sawOld, "count");
    figure("new_state_after_kill", sawNew, "count");
    figure("failed_rounds", failures, "count");
    figure("save_duration", double(saveMilliseconds), "ms");
    std::printf("seed %u\n", seed);
    return failures ? 1 : 0;
}
