// Choosing another person in the web search of a tree of 100,000 persons: the main-thread time from
// the list's new selection to the painted search fields of the chosen person, with the limit it must
// stay under. Usage: views_websearch_fill_fields [choices] [persons]. Lines starting with "#" explain.
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane.h"
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane_SearchParameters.h"
#include "app/Lists/SectionedListSubViewController.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

// Times a change of selection through the web search pane. The tree and the pane are built once,
// before any clock starts; each round then selects a person in the pane's list, repaints the
// search fields at once and checks that the fields and the pane agree on the person. The exit code
// is 1 only when the pane has no list or no fields, so a mean over the limit does not change it.
int main(int argc, char *argv[])
{
    // Set before the QApplication is constructed, since that is when Qt picks its platform plugin.
    // A platform the caller has already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    kwInitResources();
    UserDefaults::setStorageFolder(home.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    // atoi gives 0 for text that is no number, so such an argument ends up at the minimum, here 10
    // choices.
    const int choices = argc > 1 ? std::max(10, atoi(argv[1])) : 100;
    const int personCount = argc > 2 ? std::max(100, atoi(argv[2])) : 100000;

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();
    const QList<Person *> persons = context.objectsOfEntityAs<Person>(QStringLiteral("Person"));

    auto *pane = new WebSearchPane(FunctionPaneDescription(QStringLiteral("WebSearchPane"), &context));
    pane->loadNib();
    QWidget *container = pane->contentView();
    container->resize(1180, 800);
    container->show();
    QMetaObject::invokeMethod(container, "performContentViewInitialization");
    pane->pathPaneContainerControllerDidFinishAddingPane();
    SectionedListSubViewController *list = pane->sectionedPersonList();
    WebSearchPane_SearchParameters *parameters = pane->searchParameters();
    if (!list || !parameters) {
        std::printf("# no person list or search fields\n");
        return 1;
    }
    QCoreApplication::processEvents();
    std::printf("# %d choices among %lld persons\n", choices, qlonglong(persons.size()));

    double total = 0;
    double worst = 0;
    int filled = 0;
    QElapsedTimer timer;
    for (int i = 0; i < choices; ++i) {
        // The stride scatters the choices over the list: with 100,000 persons round 1 takes index
        // 7919 and round 13 takes 102,947 % 100,000 = 2947. The LL keeps the product in 64 bits.
        Person *person = persons.at(qsizetype((i * 7919LL) % persons.size()));
        timer.start();
        list->setSelectedObjects({kvcVariant(person)});
        // repaint() paints before it returns, where update() would only queue the painting and
        // leave it out of the time.
        parameters->contentView()->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        total += ms;
        worst = std::max(worst, ms);
        if (parameters->field(SearchInformationKeys::LastName)->text() == person->lastName()
            && pane->selectedPerson() == person)
            ++filled;
        // Events still queued by the selection run here, after the time was taken, so they count
        // neither in this round nor in the next.
        QCoreApplication::processEvents();
    }
    std::printf(
        "# the fields showed the chosen person %d of %d times; worst %.2f ms\n", filled, choices, worst);
    figureWithin("websearch_fill_fields_main_thread", total / choices, 20, "ms");
    pane->paneWillBeRemoved();
    // The pane was given a pointer to the context, so it goes first; the context lives until main
    // returns.
    delete pane;
    return 0;
}
