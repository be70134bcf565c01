#pragma once

#include <QString>

namespace MediaFiles {
// The file of a medium's identifier in a media folder; empty for an identifier that is not a plain
// file name (identifiers come from stored data and must not reach outside the folder), or whose file
// is a link or lies on another file system than the folder.
QString mediaFilePath(const QString &mediaFolder, const QString &identifier);
} // namespace MediaFiles
