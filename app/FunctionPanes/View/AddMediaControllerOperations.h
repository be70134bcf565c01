#pragma once

class ManagedObjectContext;
class MediaContainer;
class QWidget;

// The controller that lets the user add media to a record (files, the camera, the microphone, a
// scanner …), made by its class name "AddMediaController" with base AddMediaControllerOperations
// and the constructor (media container, window for sheets, context, view its popover hangs from).
class AddMediaControllerOperations
{
public:
    virtual ~AddMediaControllerOperations() = default;

    virtual void open() = 0;
};
