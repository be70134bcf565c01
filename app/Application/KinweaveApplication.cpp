#include "app/Application/KinweaveApplication.h"

#include "app/Application/ApplicationLogging.h"
#include "app/Application/Documents/MyDocumentController.h"
#include "app/Application/SingleInstance.h"

#include "resources/Resources.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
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

constexpr char continueActivityOption[] = "continue-activity";
constexpr char quitAfterLaunchOption[] = "quit-after-launch";

// The program's options; Qt's own (-platform, -display …) are taken out by the application object.
void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Kinweave, family trees in one window per database."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(QLatin1String(continueActivityOption),
        QStringLiteral("Continues the activity saved in <file> (a pane of a family tree)."),
        QStringLiteral("file")));
    parser.addOption(QCommandLineOption(QLatin1String(quitAfterLaunchOption),
        QStringLiteral("Starts and quits at once, without handing anything to a running Kinweave.")));
    parser.addPositionalArgument(QStringLiteral("files"),
        QStringLiteral("Family trees and GEDCOM files to open."), QStringLiteral("[files…]"));
}

// --help, --version and options the program does not know are answered before any window: they
// need no display. Answers the exit status when the program is to end now.
std::optional<int> answerCommandLine(int argc, char *argv[])
{
    bool asks = false;
    for (int i = 1; i < argc && !asks; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            break;
        asks = argument.startsWith('-');
    }
    if (!asks)
        return std::nullopt;
    QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kinweave"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KW_VERSION_STRING));
    QCommandLineParser parser;
    describeOptions(parser);
    QStringList arguments = probe.arguments();
    // Qt's own options, which the application object takes away later, are no mistake here.
    static const QStringList qtOptionsWithValue = {QStringLiteral("-platform"),
        QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"), QStringLiteral("-plugin"),
        QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"), QStringLiteral("-qwindowtitle"),
        QStringLiteral("-display"), QStringLiteral("-geometry"), QStringLiteral("-style"),
        QStringLiteral("-stylesheet"), QStringLiteral("-session"), QStringLiteral("-name"),
        QStringLiteral("-title"), QStringLiteral("-dialogs")};
    static const QStringList qtOptions = {QStringLiteral("-reverse"), QStringLiteral("-widgetcount"),
        QStringLiteral("-nograb"), QStringLiteral("-dograb"), QStringLiteral("-sync")};
    for (qsizetype i = 1; i < arguments.size();) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        const QString single = argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
        if (qtOptionsWithValue.contains(single.section(u'=', 0, 0)))
            arguments.remove(i, single.contains(u'=') ? 1 : 2);
        else if (qtOptions.contains(single))
            arguments.remove(i);
        else
            ++i;
    }
    if (!parser.parse(arguments)) {
        std::fprintf(
            stderr, "kinweave: %s\nTry 'kinweave --help' for the options.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
            qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

// The files named on the command line, as absolute paths.
QStringList filesFromArguments(const QCommandLineParser &parser)
{
    QStringList files;
    for (const QString &argument : parser.positionalArguments()) {
        // A share link the desktop hands over stays a link.
        if (argument.startsWith(QLatin1String("kinweave:"), Qt::CaseInsensitive))
            files.append(argument);
        else if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) // %U of the desktop file
            files.append(QDir::cleanPath(QUrl(argument).toLocalFile()));
        else
            files.append(QDir::cleanPath(QFileInfo(argument).absoluteFilePath()));
    }
    return files;
}
} // namespace

int KinweaveApplication::run(int argc, char *argv[])
{
    if (const std::optional<int> status = answerCommandLine(argc, argv))
        return *status;
    std::srand(unsigned(std::time(nullptr)));
    // The web engine, loaded only when a linked page is first shown, shares its drawing contexts
    // with the windows: that must be said before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kinweave"));
    QApplication::setOrganizationName(QStringLiteral("Kinweave"));
    QApplication::setApplicationVersion(QStringLiteral(KW_VERSION_STRING));
    QApplication::setDesktopFileName(QStringLiteral("kinweave"));
    kwInitResources();
    // The document controller decides when the program ends: the welcome window may come back
    // after the last document window closed.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(application); // what is wrong was answered above, before any window
    const QStringList files = filesFromArguments(parser);
    const bool quitAfterLaunch = parser.isSet(QLatin1String(quitAfterLaunchOption));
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
    const QString activityFile = parser.isSet(QLatin1String(continueActivityOption))
        ? QDir::cleanPath(QFileInfo(parser.value(QLatin1String(continueActivityOption))).absoluteFilePath())
        : QString();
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
