#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The first page of a PDF file as a picture, for tiles and previews. Each file is rendered once per
// size while it keeps its size and time; a file that cannot be read gives a null image.
namespace MediaPDFPages {

// Main thread only.
QImage firstPageImage(const QString &path, const QSize &bound);
// The same, rendered anew and kept nowhere: safe on any thread.
QImage renderFirstPage(const QString &path, const QSize &bound);

} // namespace MediaPDFPages
