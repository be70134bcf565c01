#pragma once

#include "app/MainWindow/BaseSheet.h"

#include <QPointer>

class BookBaseItem;
class BookContentsListSubViewController;
class QScrollArea;
class ReportEditorView;
class ZoomPopUpButton;

// Edits a report section of a book by hand: the section's report (without the chapter and section
// headings the book puts around it) in the report editor, on the document's pages. Done keeps the
// edited elements with the section, which from then on is printed as edited; Cancel keeps nothing.
class BookReportEditorSheet : public BaseSheet
{
    Q_OBJECT
public:
    BookReportEditorSheet(BookBaseItem *item, BookContentsListSubViewController *controller);
    ~BookReportEditorSheet() override;

    BookBaseItem *bookItem() const { return m_bookItem; }
    BookContentsListSubViewController *contentsListSubViewController() const { return m_controller; }
    ReportEditorView *reportEditorView() const { return m_reportEditorView; }
    QScrollArea *scrollView() const { return m_scrollView; }
    ZoomPopUpButton *zoomPopupButton() const { return m_zoomPopupButton; }

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(560, 420); }
    void sheetWillAppear() override;

    void done();
    void zoomChanged();

protected:
    QWidget *manuallyCreateContentView() override;

private:
    BookBaseItem *m_bookItem;
    QPointer<BookContentsListSubViewController> m_controller;
    QPointer<ReportEditorView> m_reportEditorView;
    QPointer<QScrollArea> m_scrollView;
    QPointer<ZoomPopUpButton> m_zoomPopupButton;
};
