#pragma once

#include <QImage>
#include <QStringList>

class BaseMedia;

// The tile picture of a medium and the keys whose change means a new one, in one place for the
// media blocks.
namespace MediaTileImages {

// The picture a tile shows: a picture's thumbnail, a document's first page (once rendered), a
// video's first picture (once the playback back end has given one), the kind's icon otherwise.
QImage thumbnailForMedia(BaseMedia *media);
// Key paths, from a media relation, whose change gives its medium a new thumbnail.
QStringList thumbnailKeyPathsOfRelation();

} // namespace MediaTileImages
