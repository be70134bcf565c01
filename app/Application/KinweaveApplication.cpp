#include "app/Application/KinweaveApplication.h"

#include "app/Application/MyDocumentController.h"

#include "resources/Resources.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <ctime>

int KinweaveApplication::run(int argc, char *argv[])
{
    std::srand(unsigned(std::time(nullptr)));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kinweave"));
    QApplication::setOrganizationName(QStringLiteral("Kinweave"));
    QApplication::setApplicationVersion(QStringLiteral(KW_VERSION_STRING));
    kwInitResources();
    // The document controller decides when the program ends: the welcome window may come back
    // after the last document window closed.
    QApplication::setQuitOnLastWindowClosed(false);

    MyDocumentController controller;
    controller.setQuitsWhenLastWindowCloses(true);
    // However the main loop ends, the services end in order.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &controller,
        [&controller] { controller.applicationWillTerminate(); });
    controller.awakeFromNib();
    controller.applicationWillFinishLaunching();

    // "--quit-after-launch" lets scripts check that the program starts and quits cleanly.
    if (application.arguments().contains(QStringLiteral("--quit-after-launch")))
        QTimer::singleShot(0, &controller, [&controller] { controller.terminate(); });
    return application.exec();
}
