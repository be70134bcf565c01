#include "app/Application/KinweaveApplication.h"

#include "app/Application/ApplicationLogging.h"
#include "app/Application/Documents/MyDocumentController.h"
#include "app/Application/SingleInstance.h"

#include "resources/Resources.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalFds[2] = {-1, -1};

void onTerminationSignal(int)
{
    // Only what is safe in a signal handler: the main loop does the rest.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalFds[0], &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP end the program as quitting does, instead of killing it mid-way.
void installTerminationSignals(QObject *context, const std::function<void()> &terminate)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0) {
        qCWarning(lcApplication) << "Termination signals cannot be followed";
        return;
    }
    auto *notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, terminate] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(g_signalFds[1], &byte, 1);
        notifier->setEnabled(false);
        terminate();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

constexpr char continueActivityOption[] = "--continue-activity";

// The value of "--continue-activity", as an absolute path, or empty.
QString activityFileFromArguments(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QLatin1String(continueActivityOption));
    if (at < 1 || at + 1 >= arguments.size())
        return QString();
    return QDir::cleanPath(QFileInfo(arguments.at(at + 1)).absoluteFilePath());
}

// The files named on the command line, as absolute paths.
QStringList filesFromArguments(const QStringList &arguments)
{
    QStringList files;
    bool onlyFiles = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!onlyFiles && argument == QLatin1String("--")) {
            onlyFiles = true;
            continue;
        }
        if (!onlyFiles && argument == QLatin1String(continueActivityOption)) {
            ++i; // its value is the activity, not a file to open
            continue;
        }
        if (!onlyFiles && argument.startsWith(QLatin1Char('-')))
            continue;
        files.append(QDir::cleanPath(QFileInfo(argument).absoluteFilePath()));
    }
    return files;
}
} // namespace

int KinweaveApplication::run(int argc, char *argv[])
{
    std::srand(unsigned(std::time(nullptr)));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kinweave"));
    QApplication::setOrganizationName(QStringLiteral("Kinweave"));
    QApplication::setApplicationVersion(QStringLiteral(KW_VERSION_STRING));
    QApplication::setDesktopFileName(QStringLiteral("kinweave"));
    kwInitResources();
    // The document controller decides when the program ends: the welcome window may come back
    // after the last document window closed.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList files = filesFromArguments(application.arguments());
    const bool quitAfterLaunch = application.arguments().contains(QStringLiteral("--quit-after-launch"));
    SingleInstance instance;
    // A program already runs for this user: it opens the files (or shows itself) instead.
    if (!quitAfterLaunch && instance.sendToRunningInstance(files))
        return 0;

    MyDocumentController controller;
    controller.setQuitsWhenLastWindowCloses(true);
    // However the main loop ends, the services end in order.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &controller,
        [&controller] { controller.applicationWillTerminate(); });
    // The end of the desktop session saves what is open, as auto-save does.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &controller,
        [&controller](QSessionManager &) { controller.saveDocumentsForTermination(); });
    installTerminationSignals(&controller, [&controller] { controller.terminateWithoutAsking(); });
    controller.awakeFromNib();
    controller.applicationWillFinishLaunching();

    if (!quitAfterLaunch) {
        instance.listen([&controller](const QStringList &handed) {
            if (handed.isEmpty()) {
                bool visible = false;
                for (QWidget *window : QApplication::topLevelWidgets())
                    visible = visible || window->isVisible();
                controller.applicationShouldHandleReopen(visible);
                return;
            }
            controller.openFiles(handed);
        });
    }
    const QString activityFile = activityFileFromArguments(application.arguments());
    QTimer::singleShot(0, &controller, [&controller, files, activityFile] {
        if (!activityFile.isEmpty())
            controller.continueUserActivityFromFile(activityFile);
        if (files.isEmpty())
            controller.ensureAWindowIsShown();
        else
            controller.openFiles(files);
    });

    // "--quit-after-launch" lets scripts check that the program starts and quits cleanly.
    if (quitAfterLaunch)
        QTimer::singleShot(0, &controller, [&controller] { controller.terminate(); });
    return application.exec();
}
