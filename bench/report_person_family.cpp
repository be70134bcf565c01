// A person report and a family group sheet regenerated in a database of 100,000 persons, as the
// report panes make them when another subject is chosen: the generator configured, the elements
// made and laid out on A4 pages. The person report also lists world history of one category from a
// history database of 5,000 events.
#include "KinweaveCore/History/HistoryDatabase.h"
#include "KinweaveCore/Model/Entities/HistoryCategory.h"
#include "KinweaveCore/Model/Entities/HistoryEvent.h"
#include "KinweaveCore/Reports/FamilyGroupReportGenerator.h"
#include "KinweaveCore/Reports/PersonReportGenerator.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "bench/ReportBenchSupport.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>

namespace {
// Generation and layout of one report, in ms.
double regenerate(BaseReportGenerator &generator, const QPageLayout &page)
{
    // The caller sets the generator's subject first. The clock covers generating, handing over the
    // elements, making the page formats and the layout; the result is computed before the locals
    // are destroyed, so freeing the report is not part of it.
    QElapsedTimer timer;
    timer.start();
    Message error;
    ReportElementList elements = generator.generateReportElementsWithError(&error);
    ReportController controller;
    controller.setReportElements(elements);
    QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(page);
    controller.layoutWithPageFormats(formats);
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());

    ManagedObjectContext context;
    BenchTree::generate(&context, 100000);
    context.processPendingChanges();
    // Must come before the shared database is asked for its context on the next line.
    HistoryDatabase::initializeHistoryDatabase();
    ManagedObjectContext *history = HistoryDatabase::sharedHistoryDatabase()->managedObjectContext();
    QList<HistoryCategory *> categories;
    for (const char *name : {"Science", "Wars", "Politics", "Arts", "Disasters"}) {
        categories << history->insertNew<HistoryCategory>(QStringLiteral("HistoryCategory"));
        categories.last()->setName(QString::fromLatin1(name));
    }
    for (int i = 0; i < 5000; ++i) {
        auto *event = history->insertNew<HistoryEvent>(QStringLiteral("HistoryEvent"));
        event->setTitle(QStringLiteral("History event %1").arg(i));
        // The remainders spread the events over the years 1500 to 2019 and all twelve months, on
        // the first at noon UTC. Event 519, for example, falls in 2019 and, as 519 % 12 is 3, in
        // April.
        event->setStartDate(QDateTime(QDate(1500 + i % 520, 1 + i % 12, 1), QTime(12, 0), Qt::UTC));
        // Categories are dealt out in turn, so each of the five gets 1000 of the 5000 events.
        event->setHistoryCategory(categories.at(i % categories.size()));
    }

    // Persons and families with the most to tell: partners, children and events.
    QList<Person *> persons;
    QList<Family *> families;
    for (Person *person : context.objectsOfEntityAs<Person>(QStringLiteral("Person"))) {
        // Takes the first 20 persons who are a parent in some family, in the order the context
        // returns them.
        if (persons.size() < 20 && !person->familiesWithPersonAsParent().isEmpty())
            persons << person;
        // The emptiness test has to stand before first(), which needs a list with an entry. Only a
        // person's first family is looked at, and it must have children. Two partners can both
        // bring the same family, so the 20 entries need not be 20 different ones.
        if (families.size() < 20 && !person->familiesWithPersonAsParent().isEmpty()
            && !person->familiesWithPersonAsParent().first()->allChildsInFamily().isEmpty())
            families << person->familiesWithPersonAsParent().first();
        // Stops as soon as both lists are full, which spares a walk through all 100,000 persons.
        if (persons.size() == 20 && families.size() == 20)
            break;
    }
    std::printf("persons %d, families %d\n", int(persons.size()), int(families.size()));
    // Beyond this point both lists have entries, which the medians and the dereferenced maximum
    // below depend on.
    if (persons.isEmpty() || families.isEmpty())
        return 1;
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));

    PersonReportGenerator personReport(&context);
    // The name has to match one given to a category above; this one selects 1000 of the events.
    personReport.setEnabledHistoryCategories({QStringLiteral("Science")});
    QList<double> personTimes;
    for (Person *person : persons) {
        // One generator serves all subjects, as in a pane where only the subject changes. A cost
        // paid once, on the first report, would show in the worst time rather than in the median.
        personReport.setPerson(person);
        personTimes << regenerate(personReport, a4);
    }
    FamilyGroupReportGenerator familyReport(&context);
    QList<double> familyTimes;
    for (Family *family : families) {
        familyReport.setFamily(family);
        familyTimes << regenerate(familyReport, a4);
    }
    bool ok = figureWithin("person_report_regenerate_median", ReportBench::median(personTimes), 50, "ms");
    // The &= evaluates its right side even when ok is already false, so every figure is printed
    // and a single miss still makes the exit code 1.
    ok &= figureWithin("person_report_regenerate_worst",
        *std::max_element(personTimes.cbegin(), personTimes.cend()), 100, "ms");
    ok &= figureWithin("family_group_report_regenerate_median", ReportBench::median(familyTimes), 50, "ms");
    // Closed only after the last person report, which lists events from it.
    HistoryDatabase::closeHistoryDatabase();
    return ok ? 0 : 1;
}
