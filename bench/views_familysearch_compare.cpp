// The FamilySearch compare view and merge sheet: how long the compare view takes to rebuild after
// the controller reports a change, for a person with many values (25 additional names, 2 parents,
// 10 partners, 30 children: every section the controller lists, 77 rows), and how long a merge
// sheet of 200 conflicts takes from its creation to being on screen. Runs offscreen.

#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonCompareView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonMergeView.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "bench/BenchSupport.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Sorts its own copy, so the caller's list keeps its order. The list must not be empty. For 21
// values it returns index 10, the true middle; for an even count it would be the upper of the two
// middle values.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Makes a person in the given context, always with the surname Berg, so the callers only vary the
// first name.
Person *person(ManagedObjectContext &context, const QString &first)
{
    Person *made = context.createNewPerson();
    made->setFirstName(first);
    made->setLastName(QStringLiteral("Berg"));
    return made;
}

} // namespace

// Builds one person with a large family, measures the compare view's rebuilds, then measures merge
// sheets opened over the same window. The coordinator serves both parts and is declared before the
// controllers that point to it, so it outlives them.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Moves the stored settings to a temporary folder before the application and the coordinator
    // are made, so the run does not work on the user's own settings.
    UserDefaults::setStorageFolder(home.path());
    QApplication app(argc, argv);
    DateParser::initDateParser();

    ManagedObjectContext context;
    Person *anna = person(context, QStringLiteral("Anna"));
    anna->setGender(1);
    anna->setBirthDate(QStringLiteral("12 MAR 1850"));
    anna->setDeathDate(QStringLiteral("1 JAN 1910"));
    for (int i = 0; i < 25; ++i)
        anna->addAdditionName()->setFirstName(QStringLiteral("Name %1").arg(i));
    Family *parents = context.createNewFamily();
    parents->setMan(person(context, QStringLiteral("Father")));
    parents->setWoman(person(context, QStringLiteral("Mother")));
    parents->addChildToFamily(anna);
    // Each of the ten families pairs anna with a new partner and three new children, which gives
    // the 30 children. With her parents and herself the context holds 43 persons.
    for (int i = 0; i < 10; ++i) {
        Family *family = context.createNewFamily();
        family->setWoman(anna);
        family->setMan(person(context, QStringLiteral("Partner %1").arg(i)));
        for (int c = 0; c < 3; ++c)
            family->addChildToFamily(person(context, QStringLiteral("Child %1-%2").arg(i).arg(c)));
    }
    // Processes the changes made so far before the controller and its view exist, so that building
    // the family is not left pending into the measured part.
    context.processPendingChanges();
    FamilySearchCoordinator coordinator(&context);
    FamilySearchPersonCompareController controller(anna, QString(), &coordinator, nullptr);
    QWidget window;
    window.resize(900, 700);
    FamilySearchPersonCompareView view(&window, &controller);
    view.resize(900, 700);
    window.show();
    QApplication::processEvents();
    int rows = 0;
    for (const auto &section : controller.sections())
        rows += int(section->rows.size());
    figure("familysearch_compare_sections", double(controller.sections().size()), "sections");
    figure("familysearch_compare_rows", rows, "rows");

    QList<double> rebuilds;
    // Each run ends with anna set again, so all runs start from the same state. No events are run
    // inside the loop: the figure covers what the two calls do directly, not work left for the
    // event loop.
    for (int run = 0; run < 21; ++run) {
        QElapsedTimer timer;
        timer.start();
        // What changes reported by the controller cost: the sections listed again, the rows remade
        // and laid out, twice (without and with the person), so the figure bounds one rebuild.
        controller.setLocalPerson(nullptr);
        controller.setLocalPerson(anna);
        rebuilds.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    figureWithin("familysearch_compare_rebuild", median(rebuilds), 30, "ms");

    QList<FamilySearchPersonMergeControllerConflict> conflicts;
    PersonFamilySearchEntry survivor;
    survivor.familySearchID = QStringLiteral("KWAN-NA1");
    PersonFamilySearchEntry duplicate;
    duplicate.familySearchID = QStringLiteral("KWAN-NA2");
    // One fact object serves both sides: it is appended to the survivor as a copy, then gets a new
    // id and place for the duplicate. For i = 0 that gives S0 in Oslo and D0 in Bergen, both dated
    // 1800, so a pair differs in place but not in date or type.
    for (int i = 0; i < 200; ++i) {
        FamilySearchFact fact;
        fact.type = QStringLiteral("http://gedcomx.org/Birth");
        fact.date = {QStringLiteral("%1").arg(1800 + i), QStringLiteral("+%1").arg(1800 + i)};
        fact.place = QStringLiteral("Oslo, Norway");
        fact.id = QStringLiteral("S%1").arg(i);
        survivor.facts.append(fact);
        fact.id = QStringLiteral("D%1").arg(i);
        fact.place = QStringLiteral("Bergen, Norway");
        duplicate.facts.append(fact);
        FamilySearchPersonMergeControllerConflict conflict;
        // The conflict names its two facts by the ids given above, so the numbering must stay the
        // same in both places.
        conflict.survivorFamilySearchResourceEntry = {QString(), QStringLiteral("S%1").arg(i), {}, {}};
        conflict.duplicateFamilySearchResourceEntry = {QString(), QStringLiteral("D%1").arg(i), {}, {}};
        // Odd numbers keep the duplicate's version, so the 200 conflicts are split evenly between
        // both sides.
        conflict.keepDuplicateVersion = i % 2;
        conflicts.append(conflict);
    }
    QList<double> opens;
    for (int run = 0; run < 11; ++run) {
        // A new controller for each run, made before the timer starts; only the sheet's creation,
        // opening and painting are measured.
        FamilySearchPersonMergeController merge(&coordinator, survivor.familySearchID, duplicate, nullptr);
        QElapsedTimer timer;
        timer.start();
        auto *sheet = new FamilySearchPersonMergeViewSheet(&merge, conflicts, survivor, duplicate);
        sheet->openAsSheetModalForWindow(&window);
        // Paints at once, so the sheet's first painting is within the time taken.
        if (sheet->sheet())
            sheet->sheet()->repaint();
        opens.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The sheet is cancelled and released after its time was taken, and before the controller
        // it points to goes out of scope at the end of the run. Running the events here keeps what
        // closing left behind out of the next run's figure.
        sheet->cancel();
        sheet->release();
        QApplication::processEvents();
    }
    figureWithin("familysearch_merge_sheet_200_conflicts_open", median(opens), 50, "ms");
    return 0;
}
