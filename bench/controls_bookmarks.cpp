// The bookmark editor over a generated tree of N persons (default 100,000): opening it, typing a
// search, clearing it, and bookmarking every person at once, each with the limit it must stay under.
// Usage: controls_bookmarks [persons].
// Lines starting with "#" explain.
#include "app/MainWindow/QuickAccessControllerEditBookmarksDialog.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <algorithm>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    const int personCount = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;

    ManagedObjectContext context;
    for (int i = 0; i < personCount; ++i) {
        Person *person = context.createNewPerson();
        person->setFirstName(QStringLiteral("Name%1").arg(i));
        person->setLastName(QStringLiteral("Family%1").arg(i % 997));
    }
    std::printf("# %d persons\n", personCount);

    QElapsedTimer timer;
    // Each step a user waits for: under a tenth of a second. Beside each, the processor time it took
    // (all threads), which a loaded machine does not stretch.
    const double limit = 100;
    double cpu = processorMilliseconds();
    const auto step = [&](const char *name) {
        figureWithin(name, timer.restart(), limit, "ms");
        const double now = processorMilliseconds();
        std::printf("# %s: processor %.0f ms\n", name, now - cpu);
        cpu = processorMilliseconds();
    };
    timer.start();
    auto *dialog = new QuickAccessControllerEditBookmarksDialog(&context, QStringLiteral("Person"));
    dialog->contentView();
    step("open");
    QLineEdit *search = dialog->availablePersonsSearchField();
    search->setText(QStringLiteral("F"));
    step("search_first_letter");
    search->setText(QStringLiteral("Family12"));
    step("search_narrow");
    std::printf("# %d persons match \"Family12\"\n", dialog->availableTableView()->model()->rowCount());
    search->clear();
    step("search_cleared");
    dialog->availableTableView()->selectAll();
    timer.restart();
    cpu = processorMilliseconds();
    dialog->add();
    step("bookmark_all");
    std::printf("# %d persons bookmarked\n", dialog->bookmarkedTableView()->model()->rowCount());
    delete dialog;
    return 0;
}
