#pragma once

#include <QString>
#include <QVariant>

class ManagedObjectContext;
class PathPaneContainerController;
class QWidget;

// What a click on a report element that names a database object does, wherever a report is shown:
// the object's editor opens. In the document window the window opens it itself (the notification
// "ShowEditForObjectNotificationName"); in another window the editor goes into that window's path.
// Only persons, families, events and the other records open, and places; an ID that no longer
// resolves, or an object without an editor, does nothing.
class ReportElementObjectEditorOpener
{
public:
    ReportElementObjectEditorOpener() = delete;

    // Answers whether an editor was asked for.
    static bool openEditorForClickedAttribute(const QString &attribute, const QVariant &value,
        ManagedObjectContext *context, QWidget *clickedView, PathPaneContainerController *path);
};
