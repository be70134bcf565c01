#pragma once

#include <QString>

// File names made from what the user named: a chart's title, a person's name, a book's title.
namespace FileNames {

// The name a save panel proposes for a title: with the extension (added unless the title ends with
// it), without "/" (read as a folder), NUL or other control characters, without double quotes (the
// file dialog reads a quoted name as a list of names) or runs of spaces, not hidden behind a leading
// dot, and at most 255 bytes, cut at a whole character. An empty title gives fallback.
QString fromTitle(const QString &title, const QString &extension, const QString &fallback = QString());

} // namespace FileNames
