// The bars of relatives of the person editor in a tree of 100,000 persons: a person with both
// parents and five partner families holding 30 children between them. Measures building both bars
// anew (as a change of the person's families does) and laying them out at the sheet's width, and
// that plus painting the sheet with its bars.
// Usage: editsheet_bars [rounds] [persons]. Lines starting with "#" explain.
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"

#include "bench/EditSheetBenchSupport.h"
#include "bench/ModelGenerator.h"

#include <QApplication>
#include <QTemporaryDir>

#include <vector>

namespace {
// Links go through the families, not the person: he is added as a child to one and set as the man
// of five others, so both the bar above and the bar below have relatives to show.
Person *personWithFiveFamilies(ManagedObjectContext *context)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QStringLiteral("Alexander"));
    person->setLastName(QStringLiteral("Bench"));
    person->setBirthDate(QStringLiteral("1 JAN 1900"));
    Family *parents = context->createNewFamily();
    parents->addChildToFamily(person);
    // The father comes first (gender 0), then the mother (gender 1).
    for (bool mother : {false, true}) {
        Person *parent = context->createNewPerson();
        parent->setGender(mother ? 1 : 0);
        parent->setFirstName(mother ? QStringLiteral("Mother") : QStringLiteral("Father"));
        parent->setBirthDate(QStringLiteral("1870"));
        if (mother)
            parents->setWoman(parent);
        else
            parents->setMan(parent);
    }
    // These add up to 30 children. The loop below indexes the array with its own bound of 5, so
    // the two must change together.
    const int childrenPerFamily[] = {9, 7, 6, 5, 3};
    for (int f = 0; f < 5; ++f) {
        Family *family = context->createNewFamily();
        family->setMan(person);
        Person *partner = context->createNewPerson();
        partner->setGender(1);
        partner->setFirstName(QStringLiteral("Partner %1").arg(f + 1));
        partner->setBirthDate(QStringLiteral("%1").arg(1902 + f));
        family->setWoman(partner);
        for (int c = 0; c < childrenPerFamily[f]; ++c) {
            Person *child = context->createNewPerson();
            child->setGender(c % 2);
            child->setFirstName(QStringLiteral("Child %1.%2").arg(f + 1).arg(c + 1));
            // Birth years rise by one within a family and start three years later in each next
            // one: family 0 spans 1925 to 1933, family 4 spans 1937 to 1939.
            child->setBirthDate(QStringLiteral("%1").arg(1925 + f * 3 + c));
            family->addChildToFamily(child);
        }
    }
    // Handled here, so that the changes made above are not still waiting when the timed rounds
    // begin.
    context->processPendingChanges();
    return person;
}
} // namespace

int main(int argc, char *argv[])
{
    // Declared before the application, so the folder outlives it. The variable must be set before
    // QApplication is constructed for Qt to look for its configuration there from the start.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    UserDefaults::setStorageFolder(home.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    // Text that is not a number gives 0 from atoi, which the lower bound lifts to 10 rounds.
    const int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : 100;
    const int personCount = argc > 2 ? std::max(100, atoi(argv[2])) : 100000;

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    Person *person = personWithFiveFamilies(&context);

    // The sheet keeps this pane as its delegate. Locals are destroyed in reverse order, so the
    // window and its child sheet go before the pane does.
    EditPersonSheetPane pane {FunctionPaneDescription()};
    QWidget window;
    window.resize(1100, 900);
    auto *sheet = new EditSheetView(&window);
    sheet->setGeometry(0, 0, 832, 900);
    sheet->setEditSheetViewDelegate(&pane);
    window.show();
    // The returned time is dropped: this pass only puts the person into the sheet, so that the
    // rounds start from a sheet already built and painted once.
    timeOfRebuildPass(sheet, person);
    window.repaint();
    // The rounds dereference both bars without a further check.
    if (!sheet->topBorderView() || !sheet->bottomBorderView()) {
        std::printf("# the sheet has no bars\n");
        return 1;
    }

    std::printf("# %d rounds in a tree of %d persons; both bars at the sheet's width of %d\n", rounds,
        context.personCountInContext(), sheet->width());
    std::vector<double> build;
    std::vector<double> buildMainThread;
    std::vector<double> withPaint;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const double thread = threadMilliseconds();
        sheet->resetBorderViews();
        // The bars are fetched again after the reset, since it replaces them; pointers kept from
        // an earlier round would refer to the old ones.
        for (BaseEditSheetBorderBarView *bar : {sheet->topBorderView(), sheet->bottomBorderView()}) {
            bar->layoutSubviewsForWidth(sheet->width());
            bar->requiredHeightForWidth(sheet->width());
        }
        build.push_back(double(clock.nsecsElapsed()) / 1e6);
        buildMainThread.push_back(threadMilliseconds() - thread);
        sheet->animateForChangedBorderBarViews();
        window.repaint();
        // The clock was not restarted after the build, so this figure includes it: 4 ms of
        // building and 6 ms of painting are recorded as 10.
        withPaint.push_back(double(clock.nsecsElapsed()) / 1e6);
        // The bars replaced go in the next pass of the event loop, as in the program.
        QCoreApplication::processEvents();
    }
    report("editsheet_bars_build_and_layout", build);
    report("editsheet_bars_build_and_layout_main_thread", buildMainThread);
    report("editsheet_bars_build_layout_and_paint", withPaint);
    // The sheet is taken down while its delegate, the pane, still works.
    sheet->teardown();
    pane.teardown();
    return 0;
}
