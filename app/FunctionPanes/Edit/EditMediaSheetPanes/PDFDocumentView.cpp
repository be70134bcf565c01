// The document view of a PDF medium, built as a library of its own ("kinweave_pdf") that the
// program loads the first time it shows a document, so that no other window maps the PDF library.
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/PDFDocumentViewFunctions.h"

#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>

#include <algorithm>

namespace {
QPdfView *pdfView(QWidget *view)
{
    auto *pdf = qobject_cast<QPdfView *>(view);
    return pdf && pdf->document() ? pdf : nullptr;
}

QWidget *makeView(const QString &path, QWidget *holder)
{
    // The document is made first, so it also goes first: the view may still be on screen while
    // the pane leaves, and a document must never outlive its view's connections to it.
    auto *document = new QPdfDocument(holder);
    if (!path.isEmpty())
        document->load(path);
    auto *view = new QPdfView(holder);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    if (document->status() == QPdfDocument::Status::Ready)
        view->setDocument(document);
    return view;
}

bool hasDocument(QWidget *view)
{
    return pdfView(view) != nullptr;
}

double effectiveZoomFactor(QWidget *widget)
{
    QPdfView *view = pdfView(widget);
    if (!view || view->document()->pageCount() < 1)
        return 1.0;
    if (view->zoomMode() == QPdfView::ZoomMode::Custom)
        return view->zoomFactor();
    const QSizeF points = view->document()->pagePointSize(view->pageNavigator()->currentPage());
    const double dpi = view->logicalDpiX() > 0 ? view->logicalDpiX() : 72.0;
    const QMargins margins = view->documentMargins();
    const double width = view->viewport()->width() - margins.left() - margins.right();
    if (points.width() <= 0 || width <= 0)
        return 1.0;
    double factor = width / (points.width() * dpi / 72.0);
    if (view->zoomMode() == QPdfView::ZoomMode::FitInView) {
        const double height = view->viewport()->height() - margins.top() - margins.bottom();
        if (points.height() > 0 && height > 0)
            factor = std::min(factor, height / (points.height() * dpi / 72.0));
    }
    return factor;
}

void zoomTo(QWidget *widget, double factor)
{
    if (QPdfView *view = pdfView(widget)) {
        view->setZoomMode(QPdfView::ZoomMode::Custom);
        view->setZoomFactor(factor);
    }
}

void turnPages(QWidget *widget, int pages)
{
    QPdfView *view = pdfView(widget);
    if (!view)
        return;
    QPdfPageNavigator *navigator = view->pageNavigator();
    const int page = navigator->currentPage() + pages;
    if (page >= 0 && page < view->document()->pageCount() && page != navigator->currentPage())
        navigator->jump(page, QPointF(), navigator->currentZoom());
}

const PDFDocumentViewFunctions functions {makeView, hasDocument, effectiveZoomFactor, zoomTo, turnPages};
} // namespace

extern "C" Q_DECL_EXPORT const PDFDocumentViewFunctions *kwPDFDocumentViewFunctions()
{
    return &functions;
}
