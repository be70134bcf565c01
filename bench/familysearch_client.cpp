// The FamilySearch client: reading an answer of 1,000 persons (GEDCOM X JSON, each with two names,
// four events, a couple and parents) into entries, turning them into local persons, and what the
// job queue costs a job.

#include "bench/BenchSupport.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchLocalPersons.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonsReadJob.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// Runs three measurements, the second on the result of the first. generatedAnswer fills a document
// with persons, couples and parents and writes it as GEDCOM X; main reads those bytes back fifteen
// times, and the document read is then turned into local persons in five new contexts. Last,
// 10,000 jobs are queued behind a login that is meant to be refused, and one shared delegate
// counts their failures. The exit code depends on that count alone, not on the two time limits.
QByteArray generatedAnswer(int persons)
{
    FamilySearchGedcomXDocument document;
    const char *places[] = {
        "Westbury, Wiltshire, England", "Bath, Somerset, England", "Frome, Somerset, England"};
    for (int i = 0; i < persons; ++i) {
        PersonFamilySearchEntry person;
        person.familySearchID = QStringLiteral("KW%1-ZZZ").arg(i, 4, 10, QLatin1Char('0'));
        person.gender = i % 2;
        FamilySearchName name;
        name.type = QLatin1String(FamilySearchTypes::BirthName);
        name.preferred = true;
        name.given = QStringLiteral("Given%1 Middle").arg(i);
        name.surname = QStringLiteral("Surname%1").arg(i % 97);
        person.names.append(name);
        FamilySearchName other = name;
        other.type = QLatin1String(FamilySearchTypes::AlsoKnownAs);
        other.preferred = false;
        other.surname += QStringLiteral("-Other");
        person.names.append(other);
        // Years run from 1700 to 1949 and then repeat; the four facts of one person share the same
        // date and place.
        const int year = 1700 + i % 250;
        for (const char *type : {FamilySearchTypes::Birth, FamilySearchTypes::Christening,
                 FamilySearchTypes::Death, FamilySearchTypes::Burial}) {
            FamilySearchFact fact;
            fact.type = QLatin1String(type);
            fact.date = FamilySearchLocalPersons::familySearchDate(QStringLiteral("12 MAR %1").arg(year));
            fact.place = QLatin1String(places[i % 3]);
            person.facts.append(fact);
        }
        document.persons.append(person);
        // Each odd person is paired with the one before: 0 with 1, 2 with 3.
        if (i % 2 == 1)
            document.couples.append(
                {QString(), document.persons.at(i - 1).familySearchID, person.familySearchID, {}});
        // Person 4 gets 1 and 0 as parents, person 8 gets 5 and 4, so the couples form one long
        // line of descent. Starting at 4 keeps i - 4 in range, and the parents are already in the
        // list.
        if (i >= 4 && i % 4 == 0)
            document.childAndParents.append({QString(), document.persons.at(i - 3).familySearchID,
                document.persons.at(i - 4).familySearchID, person.familySearchID});
    }
    return FamilySearchGedcomX::write(document);
}

// Takes a copy to sort, so the caller's order stays. The odd counts of 15 and 5 give a true middle
// at index 7 and 2; an empty list has no element to return.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    UserDefaults::setStorageFolder(home.path());
    QCoreApplication app(argc, argv);
    // Comes before generatedAnswer, which turns text dates such as 12 MAR 1700 into FamilySearch
    // dates.
    DateParser::initDateParser();

    const QByteArray answer = generatedAnswer(1000);
    figure("familysearch_answer_1000_persons_size", double(answer.size()) / 1024.0, "KiB");
    std::vector<double> reads;
    FamilySearchGedcomXDocument document;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        FamilySearchGedcomX::read(answer, &document);
        reads.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    figureWithin("familysearch_read_1000_persons", median(reads), 50, "ms");

    std::vector<double> creations;
    for (int run = 0; run < 5; ++run) {
        ManagedObjectContext context;
        QElapsedTimer timer;
        timer.start();
        FamilySearchLocalPersons(&context).createLocalPersons(document);
        creations.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    figure("familysearch_create_1000_local_persons", median(creations), "ms");

    // The queue's own cost: jobs wait for a login under way (to a port where nothing listens), then
    // all fail together when it is refused.
    UserDefaults::standardUserDefaults()->setObjectForKey(
        QStringLiteral("http://127.0.0.1:9"), QLatin1String(FamilySearchKeys::APIAddressKey));
    UserDefaults::standardUserDefaults()->setObjectForKey(
        QStringLiteral("http://127.0.0.1:9"), QLatin1String(FamilySearchKeys::IdentityAddressKey));
    UserDefaults::standardUserDefaults()->setObjectForKey(
        QStringLiteral("BENCH-KEY"), QLatin1String(FamilySearchKeys::ApplicationKeyKey));
    struct Login : FamilySearchLoginDelegate
    {
        // Both outcomes set it, so the wait in main ends whether the login fails or completes.
        bool ended = false;
        QString loginUserName() const override { return QStringLiteral("bench"); }
        QString loginPassword() const override { return QStringLiteral("bench"); }
        void loginFailed(const Message &) override { ended = true; }
        void loginDidComplete() override { ended = true; }
    } login;
    // From the first failure report to the last.
    struct Counter : FamilySearchJobDelegate
    {
        int reports = 0;
        QElapsedTimer sinceFirst;
        double lastMs = 0;
        void familySearchJobFailed(FamilySearchJob *, const Message &) override
        {
            // The first report starts the clock, and each report overwrites lastMs, so the wait
            // for the refusal isn't counted.
            if (reports++ == 0)
                sinceFirst.start();
            lastMs = double(sinceFirst.nsecsElapsed()) / 1e6;
        }
    } counter;
    ManagedObjectContext context;
    FamilySearchCoordinator coordinator(&context);
    constexpr int jobs = 10000;
    // Owns the jobs; the coordinator gets bare pointers, so they must stay alive until the reports
    // have come.
    std::vector<std::unique_ptr<FamilySearchPersonsReadJob>> queued;
    queued.reserve(jobs);
    for (int i = 0; i < jobs; ++i) {
        queued.push_back(std::make_unique<FamilySearchPersonsReadJob>(&counter));
        queued.back()->setPersonIDs({QStringLiteral("KW%1-ZZZ").arg(i)});
    }
    // Started before the jobs are added, so that they find a login under way. main itself runs no
    // event loop from here until the wait below.
    coordinator.loginWithDelegate(&login);
    QElapsedTimer adding;
    adding.start();
    for (const auto &job : queued)
        coordinator.addJobToQueAndStartWhenReady(job.get());
    const double addMs = double(adding.nsecsElapsed()) / 1e6;
    while (!login.ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    figureWithin("familysearch_queue_add_per_job", addMs / jobs, 1, "ms");
    figure("familysearch_queue_report_per_job", counter.lastMs / jobs, "ms");
    // All 10,000 failures must have been reported by the time the login ends; one fewer or one
    // more gives 1.
    return counter.reports == jobs ? 0 : 1;
}
