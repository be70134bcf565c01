#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListBaseItemView.h"

// The row views of the outline, one per kind of item; they differ from their base in their metrics,
// and the rows of items with report options open their popovers.

// A chapter.
class BookContentsListChapterItemView : public BookContentsListBaseItemView
{
    Q_OBJECT
public:
    using BookContentsListBaseItemView::BookContentsListBaseItemView;
    static QSize bookItemIconSize() { return QSize(28, 28); }
    static double titleFontSize() { return 20; }
};

// The base of the section rows.
class BookContentsListBaseSectionItemView : public BookContentsListBaseItemView
{
    Q_OBJECT
public:
    using BookContentsListBaseItemView::BookContentsListBaseItemView;
    static QSize bookItemIconSize() { return QSize(22, 22); }
    static double titleFontSize() { return 15; }
};

// A person section.
class BookContentsListPersonSectionItemView : public BookContentsListBaseSectionItemView
{
    Q_OBJECT
public:
    using BookContentsListBaseSectionItemView::BookContentsListBaseSectionItemView;
};

// A family section.
class BookContentsListFamilySectionItemView : public BookContentsListBaseSectionItemView
{
    Q_OBJECT
public:
    using BookContentsListBaseSectionItemView::BookContentsListBaseSectionItemView;
};

// A report inside a person or family section.
class BookContentsListBaseObjectReportGeneratorItemView : public BookContentsListBaseItemView
{
    Q_OBJECT
public:
    using BookContentsListBaseItemView::BookContentsListBaseItemView;
    static QSize bookItemIconSize() { return QSize(20, 20); }
    static double titleFontSize() { return 13; }

    void openOptionsAttachedToView(QWidget *view) override;
};

// A person-based or family-based report section.
class BookBaseReportGeneratorSectionItemView : public BookContentsListBaseSectionItemView
{
    Q_OBJECT
public:
    using BookContentsListBaseSectionItemView::BookContentsListBaseSectionItemView;

    void openOptionsAttachedToView(QWidget *view) override;

protected:
    bool optionsChangeConcernsPreviewOfItem(BookBaseItem *visibleItem) const override;
    void updateViewsAfterOptionsChange() override;
};

// A person or family covered by a report section.
class BookContentsListReportGeneratorBaseObjectItemView : public BookContentsListBaseItemView
{
    Q_OBJECT
public:
    using BookContentsListBaseItemView::BookContentsListBaseItemView;
    static QSize bookItemIconSize() { return QSize(16, 16); }
    static double titleFontSize() { return 12; }
};

// A report or book page of its own (title page, introduction, comment, media page, others).
class BookContentsListGenericItemView : public BookContentsListBaseSectionItemView
{
    Q_OBJECT
public:
    using BookContentsListBaseSectionItemView::BookContentsListBaseSectionItemView;

    void openOptionsAttachedToView(QWidget *view) override;
};

// A report on chosen persons or families.
class BookBaseObjectsBasedReportGeneratorSectionItemView : public BookContentsListBaseSectionItemView
{
    Q_OBJECT
public:
    using BookContentsListBaseSectionItemView::BookContentsListBaseSectionItemView;

    void openOptionsAttachedToView(QWidget *view) override;
};

// A chart section: report options and chart style options.
class BookContentsListDiagramReportGeneratorItemView : public BookContentsListBaseSectionItemView
{
    Q_OBJECT
public:
    using BookContentsListBaseSectionItemView::BookContentsListBaseSectionItemView;

    void openOptionsAttachedToView(QWidget *view) override;
    void openStyleOptionsAttachedToView(QWidget *view) override;
};
