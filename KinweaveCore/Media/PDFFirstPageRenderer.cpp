// The PDF library's side of MediaPDFPages, built as a library of its own ("kwcore_pdf") that the
// program loads when it first draws a document: a tree without PDF media never maps the library.
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

// The first page of the document at path, fitted into bound, on white paper; a null image when the
// file cannot be read. Safe on any thread: each call reads the document anew.
extern "C" Q_DECL_EXPORT void kwRenderFirstPDFPage(const QString &path, const QSize &bound, QImage *result)
{
    *result = QImage();
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return;
    const QSizeF points = document.pagePointSize(0);
    if (points.isEmpty())
        return;
    const QSize size = points.scaled(QSizeF(bound), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    const QImage page = document.render(0, size);
    if (page.isNull())
        return;
    // Pages without a background of their own are drawn on white paper, as they print.
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, page);
    painter.end();
    *result = paper;
}
