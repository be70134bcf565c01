/*
 * Turns a click on a report element into a request to edit the record whose ID the element
 * carries. The ID is looked up in the given context, and the request then goes out as a
 * notification from a document window, or through the path controller from another window. False
 * means that no editor was asked for.
 */
#include "app/FunctionPanes/Reports/ReportElementObjectEditorOpener.h"

#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/ReportBaseElement.h"

#include "platform/KeyValueCoding.h"
#include "platform/NotificationCenter.h"

#include <QWidget>

bool ReportElementObjectEditorOpener::openEditorForClickedAttribute(const QString &attribute,
    const QVariant &value, ManagedObjectContext *context, QWidget *clickedView,
    PathPaneContainerController *path)
{
    if (attribute != QLatin1String(ReportElementKeys::ObjectIDAttribute) || !context)
        return false;
    ManagedObject *object = context->objectForID(value.toString());
    // A cast of null gives null, so an ID that finds nothing is turned away here along with
    // objects of other kinds.
    if (!dynamic_cast<BaseObject *>(object) && !dynamic_cast<Place *>(object))
        return false;
    QWidget *window = clickedView ? clickedView->window() : nullptr;
    // Exactly the document window: it opens the editor itself.
    if (window && window->metaObject() == &MainWindow::staticMetaObject) {
        QVariantMap request;
        request.insert(QString::fromLatin1(MainWindowKeys::ShowEditForObjectObjectKey), kvcVariant(object));
        // This branch needs no path, and true is returned without waiting for an answer from a
        // receiver.
        NotificationCenter::defaultCenter()->post(
            QString::fromLatin1(MainWindowKeys::ShowEditForObjectNotificationName), request);
        return true;
    }
    const FunctionPaneDescription description =
        ObjectEditDescriptions::objectEditFunctionPaneDescription(object);
    if (description.isNull() || !path)
        return false;
    path->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description);
    return true;
}
