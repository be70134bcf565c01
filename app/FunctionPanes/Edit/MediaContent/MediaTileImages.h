#pragma once

#include <QImage>
#include <QList>
#include <QStringList>

#include <functional>

class AddMediaControllerOperations;
class BaseMedia;
class MediaRelation;
class QWidget;

// What the media blocks ask of the media themselves and of the controller that adds them, in one
// place: the tile picture of a medium, the keys whose change means a new one, the picture region of
// a relation, and how a box hears of the media its add controller made.
namespace MediaTileImages {

// The picture a tile shows: a picture's thumbnail, the kind's icon for the other media.
QImage thumbnailForMedia(BaseMedia *media);
// Key paths, from a media relation, whose change gives its medium a new thumbnail.
QStringList thumbnailKeyPathsOfRelation();

// Whether the relation marks a region of its picture; marking makes a region covering the middle
// of the picture, unmarking removes it.
bool hasMediaRelationAssignment(const MediaRelation *relation);
void setHasMediaRelationAssignment(MediaRelation *relation, bool hasAssignment);

// What an add controller that reports its new media offers the box.
class AddMediaControllerHooks
{
public:
    virtual ~AddMediaControllerHooks() = default;
    // Told the new media after every add; an empty callback tells nobody.
    virtual void setDidAddMediaCallback(std::function<void(const QList<BaseMedia *> &)> callback) = 0;
    // The view the controller's popover hangs from.
    virtual void setWidgetRelationView(QWidget *view) = 0;
};

// Makes the box hear of the controller's new media and hangs its popover from anchor; a controller
// without the hooks is only opened.
void connectAddMediaController(AddMediaControllerOperations *controller,
    std::function<void(const QList<BaseMedia *> &)> didAddMedia, QWidget *anchor);

} // namespace MediaTileImages
