/*
 * Holds the parts of the document interface that work without a concrete document: a default for
 * temporary files, the read-only alert and the lookup of the database identifier.
 */
#include "app/MainWindow/WindowDocument.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "platform/Localization.h"

#include <QCoreApplication>
#include <QMessageBox>

WindowDocument::~WindowDocument() = default;

// The base writes nothing and answers with the empty path that callers must take as failure; a
// document that can hand out files overrides it.
QString WindowDocument::createTemporaryFileForData(const QByteArray &, const QString &)
{
    return QString();
}

void WindowDocument::showDatabaseIsReadOnlyAlert()
{
    QMessageBox alert(QMessageBox::Information, QCoreApplication::applicationName(),
        ApplicationTexts::mainTableText(QStringLiteral("_DatabaseIsReadOnlyAlertMessage")));
    alert.setObjectName(QStringLiteral("DatabaseIsReadOnlyAlert"));
    alert.setInformativeText(
        ApplicationTexts::mainTableText(QStringLiteral("_DatabaseIsReadOnlyAlertInformative")));
    alert.addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    alert.setWindowModality(Qt::ApplicationModal);
    // Runs its own event loop until the alert is dismissed, so the alert can live on the stack.
    alert.exec();
}

QString WindowDocument::databaseIdentifier() const
{
    const CoreDataPackageController *package = coreDataPackageController();
    return package ? package
                         ->metadataValueForKey(
                             QLatin1String(PackageKeys::coreDataPackageController_MetadataDatabaseIDKey))
                         .toString()
                   : QString();
}
