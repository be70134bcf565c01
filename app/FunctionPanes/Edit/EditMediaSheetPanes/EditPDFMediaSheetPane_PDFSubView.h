#pragma once

#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QPointer>

class MediaPDF;
struct PDFDocumentViewFunctions;

// The document of a PDF medium, read-only: fitted to the width at first, zoomed, paged, saved as a
// copy or opened in the desktop's PDF viewer. The document is read once, when the part is made; one
// that cannot be read leaves the view empty.
class EditPDFMediaSheetPane_PDFSubView : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit EditPDFMediaSheetPane_PDFSubView(FunctionPaneContainerView *functionPaneContainerView);
    ~EditPDFMediaSheetPane_PDFSubView() override;

    // The document view (a QPdfView, made by the PDF part of the program when the pane first
    // shows); none where that part is missing.
    QWidget *pdfView() const;
    MediaPDF *mediaPDF() const;

    void magnifyPlus();
    void magnifyMinus();
    void nextPage();
    void previousPage();
    // Asks where to save a copy of the document and writes it there.
    void saveAsFile();
    // Writes the document to path; a failure is told to the user. Answers whether it was written.
    bool writeCopyToPath(const QString &path);
    void openInPreview();

    bool manuallyCreateContentView() override;
    void teardown() override;
    QString nibName() const override;
    int backgroundMode() const override { return 11; }
    bool showHeaderTab() const override { return false; }

private:
    // The factor the view draws at now, also while it fits the width.
    double effectiveZoomFactor() const;
    void zoomTo(double factor);
    void tellFailure(const QString &text);

    QPointer<QWidget> m_pdfView;
    const PDFDocumentViewFunctions *m_functions = nullptr;
};
