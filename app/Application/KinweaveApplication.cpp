#include "KinweaveApplication.h"

#include "Resources.h"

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
    // "--quit-after-launch" lets scripts check that the program starts and quits cleanly.
    if (application.arguments().contains(QStringLiteral("--quit-after-launch")))
        QTimer::singleShot(0, &application, &QApplication::quit);
    return application.exec();
}
