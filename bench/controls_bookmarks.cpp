// The bookmark editor over a generated tree of N persons (default 100,000): opening it, typing a
// search, clearing it, and bookmarking every person at once. Usage: controls_bookmarks [persons].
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
#include <QListWidget>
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
    timer.start();
    auto *dialog = new QuickAccessControllerEditBookmarksDialog(&context, QStringLiteral("Person"));
    dialog->contentView();
    figure("open", timer.restart(), "ms");
    QLineEdit *search = dialog->availablePersonsSearchField();
    search->setText(QStringLiteral("F"));
    figure("search_first_letter", timer.restart(), "ms");
    search->setText(QStringLiteral("Family12"));
    figure("search_narrow", timer.restart(), "ms");
    std::printf("# %d persons match \"Family12\"\n", dialog->availableTableView()->count());
    search->clear();
    figure("search_cleared", timer.restart(), "ms");
    dialog->availableTableView()->selectAll();
    timer.restart();
    dialog->add();
    figure("bookmark_all", timer.restart(), "ms");
    delete dialog;
    return 0;
}
