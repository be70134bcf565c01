#pragma once

#include "app/MainWindow/PageRangePrintingProtocol.h"

#include "KinweaveCore/Reports/ReportBaseElement.h"
#include "KinweaveCore/Support/Message.h"

#include <QPageLayout>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class BaseReportGeneratorBaseStyle;
class QAbstractScrollArea;
class ReportController;
class ReportView;

// What a report view tells the one who shows it; every operation is optional.
class ReportViewDelegateProtocol
{
public:
    virtual ~ReportViewDelegateProtocol() = default;
    // The visible part of the view changed (scrolled or resized).
    virtual void reportViewDidScroll(ReportView *) { }
};

// Shows the elements of one report, laid out by its report controller, either as separate pages of
// the page setup or as one continuous page as wide as the view's scroll area allows. It zooms, draws
// each page on a white sheet, shows the pointing hand over elements that carry attributes, hands
// clicks on elements naming a database object to the controller's delegate, shows an error in place
// of pages and prints itself page by page.
//
// The view holds its own copies of the elements it is given; what it shows (edits included) is
// reportElementsToDisplay. Relayouts are coalesced a tenth of a second unless the view is told to
// lay out at once (a view made for printing).
class ReportView : public QWidget, public PageRangePrintingProtocol
{
    Q_OBJECT
public:
    // The room, in unzoomed points, above the first page, between pages, below the last and on each
    // side of a continuous page.
    static constexpr int pageMargins = 14;
    static constexpr int relayoutDelayMs = 100;

    explicit ReportView(QWidget *parent = nullptr);
    ReportView(const std::optional<QPageLayout> &printInfo, QWidget *parent = nullptr);
    ~ReportView() override;

    ReportController *reportController() const { return m_controller.get(); }

    const std::optional<QPageLayout> &printInfo() const { return m_printInfo; }
    // A different page setup relayouts; the same one again does nothing.
    void setPrintInfo(const std::optional<QPageLayout> &printInfo);
    bool showSeperatePagesAccordingToPrintInfo() const { return m_showSeparatePages; }
    // Always relayouts.
    void setShowSeperatePagesAccordingToPrintInfo(bool separate);

    // Copies the elements (copies of their own) and relayouts.
    void setReportElementsToDisplay(
        const ReportElementList &elements, std::shared_ptr<BaseReportGeneratorBaseStyle> style);
    QList<ReportBaseElement *> reportElementsToDisplay() const;
    // A view whose elements are edited keeps every table row as cells of its own (a packed row's
    // cells, made anew for each page, would let an edit go).
    void setKeepsEveryCell(bool keeps) { m_keepsEveryCell = keeps; }
    const ReportElementList &reportElementList() const;
    // The report style (QWidget::style stays the widget style).
    std::shared_ptr<BaseReportGeneratorBaseStyle> reportStyle() const;

    float zoomFactor() const { return m_zoomFactor; }
    // Relayouts only when the factor differs.
    void setZoomFactor(float factor);
    // Shown in place of the pages from the next relayout on; set it before the elements.
    const Message &errorToDisplay() const { return m_error; }
    void setErrorToDisplay(const Message &error) { m_error = error; }
    ReportViewDelegateProtocol *reportViewDelegate() const { return m_delegate; }
    void setReportViewDelegate(ReportViewDelegateProtocol *delegate) { m_delegate = delegate; }
    bool useDelayedUpdate() const { return m_useDelayedUpdate; }
    void setUseDelayedUpdate(bool delayed) { m_useDelayedUpdate = delayed; }
    // The widest a continuous page gets; 0 or less: as wide as the view.
    int maximumReportViewPageWidthForContinousPage() const { return m_maximumContinuousWidth; }
    void setMaximumReportViewPageWidthForContinousPage(int width) { m_maximumContinuousWidth = width; }
    // The scale printing adds to the zoom (the page setup's scaling).
    void setPrintScalingFactor(qreal factor) { m_printScalingFactor = factor; }
    bool isFirstUpdate() const { return m_isFirstUpdate; }
    bool isPrinting() const { return m_isPrinting; }

    void adjustPageFormatAndRelayout();
    QSize requiredSize() const;
    void scrollToTop();
    void scrollToTopAfterNextRelayout();
    void scrollRectToVisibleAfterNextRelayout(const QRect &rect);
    QRect getRectToScrollToVisibleAfterNextRelayout() const { return m_pendingScrollRect; }
    // The part of the view its scroll area shows; the whole view outside one.
    QRect visibleRect() const;
    // The page rectangles on screen (zoom alone, no printing scale).
    QList<QRect> pageRects() const;

    // The element under a point of the view, and its attributes; none between pages.
    ReportBaseElement *findElementAtViewLocation(const QPointF &location, QList<QVariantMap> *attributes);
    // Click and hover reactions, for views that edit.
    virtual void didClickOnReportElement(ReportBaseElement *element, const QList<QVariantMap> &attributes);
    virtual void didMouseOverOnReportElement(
        ReportBaseElement *element, const QList<QVariantMap> &attributes);

    // Keyboard scrolling.
    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();
    void pageUp();
    void pageDown();

    // PageRangePrintingProtocol.
    bool knowsPageRange(int *firstPage, int *pageCount) override;
    QRectF rectForPage(int page) override;
    QPointF locationOfPrintRect(int page) override;
    void beginDocument() override;
    void endDocument() override;
    void drawRectForPrinting(QPainter *painter, const QRectF &rect) override;

    // How many relayouts ran, for tests and benchmarks.
    int relayoutCount() const { return m_relayoutCount; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void drawErrorBadge(QPainter *painter);
    // The pages meeting the dirty rectangle, then the badge: the one drawing of screen and paper.
    void drawViewRect(QPainter *painter, const QRectF &dirty);

private:
    void relayout();
    void followScrollArea();
    QAbstractScrollArea *scrollArea() const;
    qreal effectiveZoom() const;
    // The page tops and rectangles for a zoom, x, width and height rounded or not.
    QList<QRectF> pageRectsForZoom(qreal zoom, bool round) const;
    void scrollBy(int dx, int dy);

    std::unique_ptr<ReportController> m_controller;
    std::optional<QPageLayout> m_printInfo;
    bool m_showSeparatePages = true;
    bool m_keepsEveryCell = false;
    float m_zoomFactor = 1.0f;
    Message m_error;
    ReportViewDelegateProtocol *m_delegate = nullptr;
    bool m_useDelayedUpdate = true;
    bool m_isFirstUpdate = true;
    bool m_scrollToTopAfterNextRelayout = false;
    QRect m_pendingScrollRect;
    int m_maximumContinuousWidth = 0;
    qreal m_printScalingFactor = 1.0;
    bool m_isPrinting = false;
    // Kept as a plain widget: it may be going away (its scroll-area part gone) when the view goes.
    QPointer<QWidget> m_followedScrollArea;
    int m_relayoutCount = 0;
};
