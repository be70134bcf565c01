/*
 * Hosts one report view in a scroll area that fills the widget and reports each change of its
 * visible part. Moves of either scroll bar and size changes of the viewport all lead to
 * visiblePartChanged(), which passes them on as reportViewDidScroll(). The delegate is looked up
 * at that moment, so one set on the report view after construction is told too.
 */
#include "app/FunctionPanes/Reports/ReportViewContainerView.h"

#include "app/FunctionPanes/Reports/ReportView.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Tells when the scroll area's viewport changes its size.
class ViewportWatcher : public QObject
{
public:
    ViewportWatcher(QObject *parent, std::function<void()> changed)
        : QObject(parent)
        , m_changed(std::move(changed))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event is only observed: the base filter answers false, so the viewport still gets
        // its resize after the callback has run.
        if (event->type() == QEvent::Resize)
            m_changed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};
} // namespace

ReportViewContainerView::ReportViewContainerView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportViewContainerView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("reportScrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The view sizes itself to its pages.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollView->setAutoFillBackground(false);
    m_scrollView->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scrollView);
    m_reportView = new ReportView;
    m_reportView->setAutoFillBackground(false);
    // The scroll area takes ownership here, which is why the view is created without a parent.
    m_scrollView->setWidget(m_reportView);
    connect(m_scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { visiblePartChanged(); });
    connect(
        m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { visiblePartChanged(); });
    // A larger or smaller viewport can show more or less of the report while both scroll bars keep
    // their values, so valueChanged alone would miss it.
    m_scrollView->viewport()->installEventFilter(new ViewportWatcher(this, [this] { visiblePartChanged(); }));
}

ReportViewContainerView::~ReportViewContainerView() = default;

void ReportViewContainerView::visiblePartChanged()
{
    // The scroll area owns the view and may delete it; the QPointer is null from then on.
    if (!m_reportView)
        return;
    if (ReportViewDelegateProtocol *delegate = m_reportView->reportViewDelegate())
        delegate->reportViewDidScroll(m_reportView);
}
