#pragma once

#include <QList>
#include <QString>

class BaseMedia;
class ManagedObjectContext;
class MediaContainer;
class QWidget;

// Told of the media an add-media controller made, in the order they were made.
class AddMediaControllerDelegate
{
public:
    virtual ~AddMediaControllerDelegate() = default;

    virtual void didAddMedia(const QList<BaseMedia *> &) { }
};

// The controller that lets the user add media to a record (files, the camera, the microphone, a
// scanner …), made by its class name "AddMediaController" with base AddMediaControllerOperations
// and the constructor (media container, window for sheets, context, view its popover hangs from).
// Its owner keeps it and may open it any number of times.
class AddMediaControllerOperations
{
public:
    virtual ~AddMediaControllerOperations() = default;

    virtual void open() = 0;
    // Not owned; none tells nobody.
    virtual void setDelegate(AddMediaControllerDelegate *) { }
    // The control the popovers hang from; may change before each open().
    virtual void setWidgetRelationView(QWidget *) { }
};

// A sheet that brings media from a device or a library (camera, microphone, scanner, photo library),
// made by its class name with base AddMediaSourceSheetOperations and no constructor arguments; once
// opened it keeps itself while it is shown and goes when it closes. It
// adds what it makes to the container itself; sheets whose media the controller orders and reports
// (sound and video recordings, library photos) hand them back through didAddMedia.
class AddMediaSourceSheetOperations
{
public:
    virtual ~AddMediaSourceSheetOperations() = default;

    virtual void openSheetWithSheetWindow(QWidget *window, MediaContainer *container) = 0;
    virtual void setAddMediaDelegate(AddMediaControllerDelegate *) { }
};

// Each such sheet registers, beside its class, whether it can work on this computer (a camera is
// plugged in, the scanner service is there). The controller offers a sheet's row only when the sheet
// is registered and its check (if it has one) answers true; it asks once, when it builds its rows.
namespace AddMediaSourceSheets {
using AvailabilityCheck = bool (*)();
void registerAvailabilityCheck(const QString &sheetClassName, AvailabilityCheck check);
bool isSheetAvailable(const QString &sheetClassName);
} // namespace AddMediaSourceSheets
