#pragma once

#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/FunctionPanes/Reports/ReportViewContainerView.h"

#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"

#include <QElapsedTimer>
#include <QImage>
#include <QScrollArea>

struct BookItemShown
{
    double milliseconds;
    int pages;
};

// What the book preview does for an item once its request has waited: the item's report made,
// handed to the report view, laid out on the pages and the first screenful drawn into screen.
inline BookItemShown showBookItemAsThePreviewDoes(
    BookBaseItem *item, Book *book, ReportViewContainerView &container, QImage &screen)
{
    ReportView *view = container.reportView();
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<BookReportContainer> report = BookReportContainer::bookReportContainerForBookItem(
        item, book, BookReportContainer::previewAndEditingMode);
    Message error;
    const ReportElementList elements = report->reportElements(&error);
    view->setErrorToDisplay(error);
    view->setReportElementsToDisplay(elements, report->style());
    view->setShowSeperatePagesAccordingToPrintInfo(true);
    view->reportController()->setPageBackgroundRenderer(report->pageBackgroundRenderer());
    view->scrollToTop();
    container.scrollView()->viewport()->render(&screen);
    return {timer.nsecsElapsed() / 1e6, view->reportController()->pageCount()};
}
