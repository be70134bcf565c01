#pragma once

#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QPointer>

class MediaPDF;
class QLabel;
struct PDFDocumentViewFunctions;

// The document of a PDF medium, read-only: fitted to the width at first, zoomed, paged, saved as a
// copy or opened in the desktop's PDF viewer. The document is read once, after the helper program
// has drawn its first page within its time limit (until then the part is empty); one that cannot be
// read, or ran past the limit, is not read here: the part says why instead.
class EditPDFMediaSheetPane_PDFSubView : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit EditPDFMediaSheetPane_PDFSubView(FunctionPaneContainerView *functionPaneContainerView);
    ~EditPDFMediaSheetPane_PDFSubView() override;

    // The document view (a QPdfView, made by the PDF part of the program once the document is known
    // to be safe to read); none where that part is missing or the document failed.
    QWidget *pdfView() const;
    // What the part says in place of a document that failed; empty otherwise.
    QString failureMessage() const;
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
    void showDocumentWhenSafe();
    void showFailureMessage(const QString &text);

    QPointer<QWidget> m_content;
    QPointer<QLabel> m_message;
    int m_pageWatch = 0;
    QPointer<QWidget> m_pdfView;
    const PDFDocumentViewFunctions *m_functions = nullptr;
};
