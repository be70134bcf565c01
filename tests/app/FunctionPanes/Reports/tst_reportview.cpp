/*
 * Checks the geometry and behaviour of a report view inside its scroll area: page widths, stacked
 * pages, empty and failed reports, clicks and pending scrolls. Most tests take a container that is
 * already on screen with delayed updates switched off, so a change has been laid out when the
 * setter returns and sizes can be read at once. The test that counts relayouts builds its own
 * container, because it needs the delay. Blocks of known height and scroll bars of known width let
 * the expected numbers be worked out by hand, with a margin of 14 around the pages.
 */
#include "tests/support/TestSupport.h"

#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/FunctionPanes/Reports/ReportViewContainerView.h"

#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportControllerDelegateProtocol.h"
#include "KinweaveCore/Reports/ReportImageElement.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include <QPageSize>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Scroll bars that take room of their own, 15 points wide, or ones that float over the content.
class ScrollerStyle : public QProxyStyle
{
public:
    explicit ScrollerStyle(bool transient)
        : m_transient(transient)
    {
    }
    // A fixed extent keeps the expected page widths the same on every desktop; other metrics come
    // from the base style.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return 15;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        // This hint tells a scroll area whether its bars float. With 1 they take no width from the
        // content, with 0 the content loses the 15 points.
        if (hint == SH_ScrollBar_Transient)
            return m_transient ? 1 : 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    bool m_transient;
};

// A block exactly that tall that carries the object ID given.
std::shared_ptr<ReportImageElement> block(qreal height, const QString &objectID = QString())
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::gray);
    // The element gets its size from the second argument, so the 10 by 10 picture has no influence
    // on the layout.
    auto element = std::make_shared<ReportImageElement>(image, QSizeF(100, height));
    // Without an ID the element carries no attribute, and a click on it has nothing to report.
    if (!objectID.isEmpty())
        element->addObjectIDAttribute(objectID);
    return element;
}

// Stores one pair for each call in the order of arrival, so a test can compare the number and the
// order of the calls at once.
struct ClickRecorder : ReportControllerDelegateProtocol
{
    void reportControllerDidClickOnElementWithAttribute(
        ReportController *, const QString &attribute, const QVariant &value) override
    {
        clicks << qMakePair(attribute, value.toString());
    }
    QList<QPair<QString, QString>> clicks;
};

// Builds a new layout on each call. Two results are equal but separate objects, which the relayout
// test uses to set an unchanged value.
QPageLayout a4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

class TestReportView : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReportViewContainerView> container(int width, bool transient)
    {
        // Being outside the private slots section, this helper and styleFor() are not run as
        // tests. The style is set before the window is shown, so it is in force for the layout
        // made on screen.
        auto made = std::make_unique<ReportViewContainerView>();
        made->resize(width, 600);
        made->reportView()->setStyle(&styleFor(transient));
        // Shown, so the scroll area has its size.
        made->show();
        // The result is null when the window does not come up in time.
        if (!QTest::qWaitForWindowExposed(made.get()))
            return nullptr;
        made->reportView()->setUseDelayedUpdate(false);
        return made;
    }
    // QWidget::setStyle does not take ownership, so the styles have to outlive every view that
    // uses them. As function statics they are built at first use, when the application already
    // exists.
    static QStyle &styleFor(bool transient)
    {
        static ScrollerStyle legacy(false);
        static ScrollerStyle floating(true);
        return transient ? floating : legacy;
    }

private slots:
    void continuousPageWidths_data()
    {
        QTest::addColumn<bool>("transient");
        QTest::addColumn<int>("maximumWidth");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("frameWidth");
        // 800 − 15 − 28: the legacy scroll bar narrows the page.
        QTest::newRow("legacy scrollers") << false << 0 << 1.0f << 757 << 785;
        // Nothing goes to the scroll bar here: 800 − 28 = 772 for the page, and the view takes the
        // full 800.
        QTest::newRow("floating scrollers") << true << 0 << 1.0f << 772 << 800;
        // The limit includes both margins: 600 − 28 = 572. The view itself still fills the 785
        // points beside the scroll bar.
        QTest::newRow("widest continuous page") << false << 600 << 1.0f << 572 << 785;
        // The zoom leaves the layout width alone: the view gets twice as wide and scrolls sideways.
        QTest::newRow("200 %") << false << 0 << 2.0f << 757 << 2 * 757 + 4 * 14;
    }
    void continuousPageWidths()
    {
        QFETCH(bool, transient);
        QFETCH(int, maximumWidth);
        QFETCH(float, zoom);
        QFETCH(int, pageWidth);
        QFETCH(int, frameWidth);
        auto shown = container(800, transient);
        ReportView *view = shown->reportView();
        // A maximum of 0 sets no limit, as the rows with the full width show.
        view->setMaximumReportViewPageWidthForContinousPage(maximumWidth);
        view->setZoomFactor(zoom);
        view->setReportElementsToDisplay({block(300)}, std::make_shared<BaseReportGeneratorLightStyle>());
        QCOMPARE(view->reportController()->pageCount(), 1);
        // The page format keeps the width before zooming, while the width of the view includes the
        // zoom.
        QCOMPARE(qRound(view->reportController()->pageFormatOfPage(0).pageSize().width()), pageWidth);
        QCOMPARE(view->width(), frameWidth);
    }

    void anEmptyReportIsTheMarginHighAndAnErrorFillsTheScrollArea()
    {
        auto shown = container(800, false);
        ReportView *view = shown->reportView();
        view->setReportElementsToDisplay({}, nullptr);
        // 785 is the container's 800 less the scroll bar, and 14 is a single margin.
        QCOMPARE(view->size(), QSize(785, 14));
        QVERIFY(!view->isFirstUpdate());

        view->setErrorToDisplay(
            Message(QStringLiteral("CoreReports"), QStringLiteral("_Report_Error_NoPersonSelected")));
        // Again no elements, but with an error set the view must be as high as the scroll area,
        // not one margin.
        view->setReportElementsToDisplay({}, nullptr);
        QCOMPARE(view->height(), shown->scrollView()->height());
    }

    void relayoutsOnlyForWhatChanges()
    {
        // Built by hand because container() switches delayed updates off, and the first half of
        // this test is about them.
        ReportViewContainerView shown;
        shown.resize(800, 600);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        ReportView *view = shown.reportView();
        // The relayout caused by showing the window has to be over first, or it would be counted
        // with the ones below.
        QTRY_COMPARE(view->relayoutCount(), 1);

        // Requests within a tenth of a second make one relayout.
        const int before = view->relayoutCount();
        view->setReportElementsToDisplay({block(100)}, nullptr);
        view->setZoomFactor(1.5f);
        view->setZoomFactor(1.5f);
        view->setPrintInfo(a4());
        QTRY_COMPARE(view->relayoutCount(), before + 1);

        view->setUseDelayedUpdate(false);
        const int settled = view->relayoutCount();
        view->setZoomFactor(1.5f);
        view->setPrintInfo(a4());
        // Without the delay a relayout would already have happened inside the setters, so a plain
        // comparison is enough.
        QCOMPARE(view->relayoutCount(), settled);
        // The separate-pages flag relayouts even when it stays as it is.
        view->setShowSeperatePagesAccordingToPrintInfo(true);
        QCOMPARE(view->relayoutCount(), settled + 1);
    }

    void pagesStackWithTheMarginBetweenThem()
    {
        auto shown = container(800, false);
        ReportView *view = shown->reportView();
        view->setPrintInfo(a4());
        // Two blocks of 500 need 1000 points and an A4 page is 842 high, so each block gets a page
        // of its own.
        view->setReportElementsToDisplay({block(500), block(500), block(500)}, nullptr);
        QCOMPARE(view->reportController()->pageCount(), 3);
        const QList<QRect> pages = view->pageRects();
        const QSizeF paper = view->reportController()->pageFormatOfPage(0).pageSize();
        QCOMPARE(pages.first().top(), 14);
        // With a page height of 842 the second page starts at 14 + 842 + 14 = 870, and the whole
        // view is 14 + 3 * 856 = 2582 high.
        QCOMPARE(pages.at(1).top(), int(14 + paper.height() + 14));
        QCOMPARE(pages.first().center().x(), view->width() / 2);
        QCOMPARE(view->height(), int(14 + 3 * (paper.height() + 14)));

        int first = 0;
        int count = 0;
        QVERIFY(view->knowsPageRange(&first, &count));
        QCOMPARE(first, 1);
        QCOMPARE(count, 3);
        // Pages are numbered from 1, so 0 and 4 lie just outside the three pages and give an empty
        // rectangle.
        QCOMPARE(view->rectForPage(0), QRectF());
        QCOMPARE(view->rectForPage(4), QRectF());
        // The part that goes on paper lies inside the page's borders.
        const QMarginsF borders = view->reportController()->pageFormatOfPage(1).borderWidths();
        const QRectF second = view->rectForPage(2);
        QCOMPARE(second.top(), pages.at(1).top() + borders.top());
        QCOMPARE(second.height(), paper.height() + 1 - borders.top() - borders.bottom());
        QCOMPARE(view->locationOfPrintRect(2), QPointF(borders.left(), borders.top()));
    }

    void clicksReachTheDelegateOncePerObjectInAttributeOrder()
    {
        auto shown = container(800, false);
        ReportView *view = shown->reportView();
        auto both = block(200, QStringLiteral("p-1"));
        // A second ID on the same element: one click must give two calls, in the order in which
        // the IDs were added.
        both->addObjectIDAttribute(QStringLiteral("e-7"));
        view->setReportElementsToDisplay({both, block(200)}, nullptr);
        ClickRecorder recorder;
        view->reportController()->setReportControllerDelegate(&recorder);
        const QRect page = view->pageRects().first();
        const QPoint onFirst(page.center().x(), page.top() + 40);
        QTest::mouseClick(view, Qt::LeftButton, {}, onFirst);
        const QString key = QString::fromLatin1(ReportElementKeys::ObjectIDAttribute);
        QCOMPARE(recorder.clicks,
            (QList<QPair<QString, QString>> {{key, QStringLiteral("p-1")}, {key, QStringLiteral("e-7")}}));
        // Beside the page, and on an element without an object, nothing.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(3, 3));
        // The first block is 200 high, so 320 below the top of the page falls on the second one,
        // which has no ID.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(page.center().x(), page.top() + 320));
        QCOMPARE(recorder.clicks.size(), 2);
        // The recorder is destroyed before the view, so the controller must not keep a pointer to
        // it.
        view->reportController()->setReportControllerDelegate(nullptr);
    }

    void aPendingScrollIsHonouredOnce()
    {
        auto shown = container(800, false);
        shown->resize(800, 300);
        // The lower height has to reach the scroll area before the scroll positions are tested.
        QTRY_COMPARE(shown->scrollView()->height(), 300);
        ReportView *view = shown->reportView();
        // There is nothing to scroll to yet, so the request is kept until the 3000 point block is
        // laid out.
        view->scrollRectToVisibleAfterNextRelayout(QRect(0, 900, 100, 100));
        view->setReportElementsToDisplay({block(3000)}, nullptr);
        QCOMPARE(shown->scrollView()->verticalScrollBar()->value(), 900);
        QCOMPARE(view->getRectToScrollToVisibleAfterNextRelayout(), QRect());
        // Another relayout. The unchanged position and the empty rectangle above show that the
        // request was used up.
        view->setZoomFactor(1.25f);
        QCOMPARE(shown->scrollView()->verticalScrollBar()->value(), 900);

        // Scroll-to-top set afterwards wins over a pending rectangle.
        view->scrollRectToVisibleAfterNextRelayout(QRect(0, 500, 10, 10));
        view->scrollToTopAfterNextRelayout();
        QCOMPARE(view->getRectToScrollToVisibleAfterNextRelayout(), QRect());
        view->setZoomFactor(1.0f);
        QCOMPARE(shown->scrollView()->verticalScrollBar()->value(), 0);
    }
};

KW_TEST_MAIN(TestReportView)
#include "tst_reportview.moc"
