// kinweave-pdf-pages: draws the first page of one PDF file for the program, in a process of its own.
// The PDF library cannot be interrupted, and a crafted document can keep it loading or drawing for
// ever or make it crash; here the program can end it at its time limit and go on.
//
//   kinweave-pdf-pages <path> <max width> <max height>
//
// Answers on standard output "KWPDFPAGE1", the width and height as 32-bit numbers in the machine's
// order, then the page as 32-bit RGB pixels, row by row; exit status 2 when the file cannot be read.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

#include <sys/resource.h>

#include <cstdio>

namespace {

constexpr int MaximumEdge = 4096;

// Bounds of the process's own: a document that asks for more memory or processor time than any
// real page needs ends it, rather than the machine's swap.
void limitResources()
{
    const rlimit memory {rlim_t(3) << 30, rlim_t(3) << 30};
    setrlimit(RLIMIT_AS, &memory);
    const rlimit processor {60, 60};
    setrlimit(RLIMIT_CPU, &processor);
}

bool writeAll(const char *data, qint64 size)
{
    while (size > 0) {
        const size_t written = std::fwrite(data, 1, size_t(size), stdout);
        if (written == 0)
            return false;
        data += written;
        size -= qint64(written);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    limitResources();
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 1;
    const QString path = arguments.at(1);
    const int width = arguments.at(2).toInt();
    const int height = arguments.at(3).toInt();
    if (width < 1 || height < 1 || width > MaximumEdge || height > MaximumEdge)
        return 1;

    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return 2;
    const QSizeF points = document.pagePointSize(0);
    if (points.isEmpty())
        return 2;
    const QSize size = points.scaled(QSizeF(width, height), Qt::KeepAspectRatio)
                           .toSize()
                           .expandedTo(QSize(1, 1))
                           .boundedTo(QSize(width, height));
    const QImage page = document.render(0, size);
    if (page.isNull())
        return 2;
    // Pages without a background of their own are drawn on white paper, as they print.
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, page);
    painter.end();

    const quint32 header[2] = {quint32(paper.width()), quint32(paper.height())};
    if (!writeAll("KWPDFPAGE1", 10) || !writeAll(reinterpret_cast<const char *>(header), sizeof header))
        return 3;
    for (int y = 0; y < paper.height(); ++y) {
        if (!writeAll(reinterpret_cast<const char *>(paper.constScanLine(y)), qint64(paper.width()) * 4))
            return 3;
    }
    return std::fflush(stdout) == 0 ? 0 : 3;
}
