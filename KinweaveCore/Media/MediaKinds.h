#pragma once

#include <QString>
#include <QStringList>

// Which kind of medium a file can become. The contents decide first; a name's extension decides only
// where the contents say nothing either way (a sound or video container the system does not know).
namespace MediaKinds {

// URL is a web link: no file becomes one.
enum class Kind { None, Picture, PDF, Audio, Video, URL };

// The entity of a kind ("MediaPicture" …), empty for None.
QString entityName(Kind kind);
// The extensions the program offers for a kind in its open panels, lower case, without dots.
QStringList extensions(Kind kind);

// Whether the file at path is a readable file that can become a medium of that kind.
bool fileIsOfKind(const QString &path, Kind kind);
// The kind a readable file becomes when nothing else says which: a picture, a PDF document, a sound
// or a video, tried in that order. None for anything else.
Kind kindOfFile(const QString &path);

// The name of the kind's icon, for BRDrawing_ImagesHelper::imageNamed.
QString iconName(Kind kind);
// The kind of a medium's entity.
Kind kindOfEntity(const QString &entityName);

} // namespace MediaKinds
