#include "app/MainWindow/PlaceholderPaneContentView.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSequentialAnimationGroup>

#include "app/Controls/GUIAnimations.h"

#include <cmath>

namespace {
using Strings = BRDrawing_StringDrawingHelper;

QFont systemFont(qreal size)
{
    QFont font;
    font.setPointSizeF(size);
    return font;
}
} // namespace

void PlaceholderPaneContentViewFadingView::fadeIn(int delay, int duration)
{
    m_fade = 0;
    update();
    auto *group = new QSequentialAnimationGroup(this);
    group->addPause(delay);
    auto *fade = new QVariantAnimation(group);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(duration);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fade = value.toDouble();
        update();
        if (parentWidget())
            parentWidget()->update();
    });
    group->addAnimation(fade);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// Title and subtitle

PlaceholderPaneContentViewTitleView::PlaceholderPaneContentViewTitleView(
    PaneCategory *category, QWidget *parent)
    : PlaceholderPaneContentViewFadingView(parent)
    , m_category(category)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlaceholderPaneContentViewTitleView::paintEvent(QPaintEvent *)
{
    if (!m_category)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(fade());
    Strings::drawString(&painter, m_category->title(), rect(),
        BRDrawing_FontsHelper::defaultUltraLightPlattformFontOfSize(100),
        palette().color(QPalette::WindowText), Strings::AlignmentCenter, Strings::LineBreakByTruncatingTail);
}

PlaceholderPaneContentViewSubTitleView::PlaceholderPaneContentViewSubTitleView(
    const QString &subTitle, QWidget *parent)
    : PlaceholderPaneContentViewFadingView(parent)
    , m_subTitle(subTitle)
{
    setObjectName(QStringLiteral("PlaceholderPaneSubTitle"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlaceholderPaneContentViewSubTitleView::setSubTitle(const QString &subTitle)
{
    m_subTitle = subTitle;
    update();
}

void PlaceholderPaneContentViewSubTitleView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(fade());
    Strings::drawString(&painter, m_subTitle, rect(),
        BRDrawing_FontsHelper::defaultUltraLightPlattformFontOfSize(20),
        palette().color(QPalette::WindowText), Strings::AlignmentCenter, Strings::LineBreakByTruncatingTail);
}

// One function

PlaceholderPaneContentViewFunctionView::PlaceholderPaneContentViewFunctionView(
    PaneCategoryFunction *function, bool highlighted, qreal opacity, PlaceholderPaneContentView *parent)
    : PlaceholderPaneContentViewFadingView(parent)
    , m_function(function)
    , m_contentView(parent)
    , m_highlighted(highlighted)
    , m_opacity(opacity)
{
    setObjectName(function->functionIdentifier());
    setCursor(Qt::PointingHandCursor);
    connect(function, &PaneCategoryFunction::countToDisplayChanged, this, qOverload<>(&QWidget::update));
}

void PlaceholderPaneContentViewFunctionView::paintEvent(QPaintEvent *)
{
    if (!m_function)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();
    const QImage icon = m_function->icon();
    if (!icon.isNull()) {
        painter.setOpacity(fade() * m_opacity * (m_mouseInside ? 0.85 : 0.5));
        painter.drawImage(
            BRDrawing_GeometryHelper::fittedRectInBounds(QRectF(6, 6, w - 12, h - 58), icon.size()), icon);
    }
    const qreal labels = fade() * m_opacity * (m_mouseInside ? 1.0 : 0.7);
    painter.setOpacity(labels);
    const QString count = m_function->countTextString();
    const QFont titleFont = systemFont(12);
    qreal t = Strings::sizeOfString(m_function->title(), titleFont, QSizeF(w, 48)).height();
    if (!count.isEmpty())
        t = std::min<qreal>(t, 32);
    Strings::drawString(&painter, m_function->title(), QRectF(0, h - 48, w, t), titleFont,
        palette().color(QPalette::WindowText), Strings::AlignmentCenter, Strings::LineBreakByWordWrapping);
    if (!count.isEmpty())
        Strings::drawString(&painter, count, QRectF(0, h - 48 + t, w, 16), systemFont(10),
            palette().color(QPalette::PlaceholderText), Strings::AlignmentCenter,
            Strings::LineBreakByTruncatingTail);
}

void PlaceholderPaneContentViewFunctionView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_mouseInside = true;
    update();
}

void PlaceholderPaneContentViewFunctionView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_mouseInside = false;
    update();
}

void PlaceholderPaneContentViewFunctionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (m_contentView && m_contentView->delegate() && m_function)
        m_contentView->delegate()->placeholderPaneContentViewWantsToSelectPaneCategoryFunction(
            m_contentView, m_function);
}

// The page

PlaceholderPaneContentView::PlaceholderPaneContentView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PlaceholderPaneContentView"));
    // Half a turn in 20 s, for ever; the dots are evenly spaced, so it turns smoothly.
    m_ringRotation.setStartValue(0.0);
    m_ringRotation.setEndValue(180.0);
    m_ringRotation.setDuration(20000);
    m_ringRotation.setLoopCount(-1);
    connect(&m_ringRotation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

PlaceholderPaneContentView::~PlaceholderPaneContentView() = default;

void PlaceholderPaneContentView::setPaneCategory(PaneCategory *category)
{
    if (m_category)
        disconnect(m_category, nullptr, this, nullptr);
    m_category = category;
    if (category)
        connect(category, &PaneCategory::functionsChanged, this, &PlaceholderPaneContentView::rebuild);
    rebuild();
}

void PlaceholderPaneContentView::setSubtitle(const QString &subtitle)
{
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    rebuild();
}

void PlaceholderPaneContentView::setPaneCategoryFunctionsIdentifierToFocus(const QStringList &identifiers)
{
    if (identifiers == m_focus)
        return;
    m_focus = identifiers;
    rebuild();
}

void PlaceholderPaneContentView::rebuild()
{
    const bool animating = GUIAnimations::animateGUIElements();
    if (!m_titleView) {
        m_titleView = new PlaceholderPaneContentViewTitleView(m_category, this);
        m_titleView->show();
        if (animating)
            m_titleView->fadeIn(250, 300);
    }
    if (m_subtitle.isEmpty()) {
        delete m_subTitleView;
        m_subTitleView = nullptr;
    } else if (!m_subTitleView) {
        m_subTitleView = new PlaceholderPaneContentViewSubTitleView(m_subtitle, this);
        m_subTitleView->show();
        if (animating)
            m_subTitleView->fadeIn(500, 1000);
    } else {
        m_subTitleView->setSubTitle(m_subtitle);
    }

    qDeleteAll(m_functionViews);
    m_functionViews.clear();
    bool anyHighlighted = false;
    if (m_category) {
        for (PaneCategoryFunction *function : m_category->orderedFunctions()) {
            if (function->isAuxiliaryFunction() || !function->enabled()
                || (m_hideReadWriteOnly && function->onlyAvailableInReadWriteDatabaseMode()))
                continue;
            const bool inFocus = m_focus.isEmpty() || m_focus.contains(function->functionIdentifier());
            const bool highlighted = m_focus.contains(function->functionIdentifier());
            anyHighlighted |= highlighted;
            auto *view =
                new PlaceholderPaneContentViewFunctionView(function, highlighted, inFocus ? 1.0 : 0.5, this);
            view->show();
            if (animating)
                view->fadeIn(250, 300);
            m_functionViews.append(view);
        }
    }
    if (anyHighlighted && m_ringRotation.state() != QAbstractAnimation::Running) {
        m_ringRotation.start();
        // The ring always fades in slowly, animations or not: it is there to draw the eye.
        if (!m_ringFade) {
            m_ringFade = new PlaceholderPaneContentViewFadingView(this);
            m_ringFade->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_ringFade->resize(0, 0);
        }
        m_ringFade->fadeIn(250, 2000);
    } else if (!anyHighlighted) {
        m_ringRotation.stop();
    }
    layoutViews();
    update();
}

int PlaceholderPaneContentView::columnsForWidth(qreal width)
{
    // A page narrower than one cell still shows its functions, one under the other.
    return std::clamp(int(std::floor(float(width) / float(cellWidth))), 1, maximumColumns);
}

QList<QRect> PlaceholderPaneContentView::gridFrames(int n, const QSize &size, int *gridTop)
{
    const int w = size.width();
    const int c = columnsForWidth(w);
    const int r = (n + c - 1) / c;
    const int g = int(size.height() / 2.0 - (r * cellHeight + (r - 1) * rowGap) / 2.0 + 75);
    if (gridTop)
        *gridTop = g;
    QList<QRect> frames;
    int x = 0;
    int y = g;
    int inRow = 0;
    for (int i = 0; i < n; ++i) {
        if (i == 0 || inRow == c || x + cellWidth > w) {
            if (i > 0)
                y += cellHeight + rowGap;
            x = int(w / 2.0 - std::min(c, n - i) * 60.0);
            inRow = 0;
        }
        frames.append(QRect(x, y, cellWidth, cellHeight));
        x += cellWidth;
        ++inRow;
    }
    return frames;
}

void PlaceholderPaneContentView::layoutViews()
{
    int g = 0;
    const QList<QRect> frames = gridFrames(int(m_functionViews.size()), size(), &g);
    for (int i = 0; i < m_functionViews.size(); ++i)
        m_functionViews.at(i)->setGeometry(frames.at(i));
    const qreal w = width();
    if (m_subTitleView)
        m_subTitleView->setGeometry(QRectF(w / 2 - 0.4 * w, 0.85 * g - 46, 0.8 * w, 46).toAlignedRect());
    if (m_titleView)
        m_titleView->setGeometry(
            QRectF(w / 2 - 300, 0.85 * g - 120 - (m_subTitleView ? 46 : 0), 600, 120).toAlignedRect());
}

void PlaceholderPaneContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void PlaceholderPaneContentView::paintEvent(QPaintEvent *)
{
    // The dotted rings reach 20 points beyond their cells, so the page draws them.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const qreal turn = m_ringRotation.currentValue().toDouble();
    painter.setOpacity(m_ringFade ? m_ringFade->fade() : 1.0);
    for (PlaceholderPaneContentViewFunctionView *view : std::as_const(m_functionViews)) {
        if (!view->isHighlighted())
            continue;
        const QRectF ring = QRectF(view->geometry()).adjusted(-20, -20, 20, 20);
        const qreal radius = std::min(ring.width(), ring.height()) / 2 - 3;
        for (int i = 0; i < 60; ++i) {
            const qreal angle = (i / 60.0 * 360.0 + turn) * M_PI / 180.0;
            painter.drawEllipse(ring.center() + QPointF(std::cos(angle), std::sin(angle)) * radius, 1.5, 1.5);
        }
    }
}
