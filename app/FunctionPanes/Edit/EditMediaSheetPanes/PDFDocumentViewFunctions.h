#pragma once

#include <QString>

class QWidget;

// What the PDF medium's pane asks of its document view. The view (a QPdfView) and the PDF library
// live in a part of their own ("kinweave_pdf"), loaded when the first document is shown; the pane
// holds the view as a plain widget and goes through these.
struct PDFDocumentViewFunctions
{
    // A view of the document at path (empty: none) in holder, which also owns the document; the
    // view shows no document when it cannot be read.
    QWidget *(*makeView)(const QString &path, QWidget *holder);
    // Whether the view shows a document.
    bool (*hasDocument)(QWidget *view);
    // The factor the view draws at now, also while it fits the width (1 without a document).
    double (*effectiveZoomFactor)(QWidget *view);
    // Draws at factor from now on, however the view was fitted.
    void (*zoomTo)(QWidget *view, double factor);
    // Goes the number of pages on (back when negative), within the document.
    void (*turnPages)(QWidget *view, int pages);
};
