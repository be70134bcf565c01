#pragma once

#include <QByteArray>
#include <QImage>

// PNG files of large images (a chart at print resolution runs to tens of millions of pixels) written on
// several threads: the rows are filtered and compressed in bands, each band a piece of one deflate stream
// primed with the end of the band before it, so the file is one ordinary PNG image any reader takes.
namespace ParallelPngEncoder {

// True when encode() writes this image: 8-bit RGB or RGBA pixels without text entries (those go through
// the general image writer).
bool canEncode(const QImage &image);

// The PNG file of image with its resolution (the image's dots per metre), at zlib level `level`
// (1 quickest … 9 smallest). Empty for an image canEncode() refuses or when memory runs out.
QByteArray encode(const QImage &image, int level = 1);

} // namespace ParallelPngEncoder
