#pragma once

#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

class PlaceholderPaneContentView;

class PlaceholderPaneContentViewDelegateProtocol
{
public:
    virtual ~PlaceholderPaneContentViewDelegateProtocol() = default;
    virtual void placeholderPaneContentViewWantsToSelectPaneCategoryFunction(
        PlaceholderPaneContentView *view, PaneCategoryFunction *function) = 0;
};

// A part of the page that fades in after a delay; it paints at fade() opacity.
class PlaceholderPaneContentViewFadingView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    qreal fade() const { return m_fade; }
    // From transparent to opaque, after delay ms, over duration ms.
    void fadeIn(int delay, int duration);

private:
    qreal m_fade = 1.0;
};

// The category's name in very large, very light type.
class PlaceholderPaneContentViewTitleView : public PlaceholderPaneContentViewFadingView
{
    Q_OBJECT
public:
    PlaceholderPaneContentViewTitleView(PaneCategory *category, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<PaneCategory> m_category;
};

class PlaceholderPaneContentViewSubTitleView : public PlaceholderPaneContentViewFadingView
{
    Q_OBJECT
public:
    PlaceholderPaneContentViewSubTitleView(const QString &subTitle, QWidget *parent);
    QString subTitle() const { return m_subTitle; }
    void setSubTitle(const QString &subTitle);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_subTitle;
};

// One function of the grid: its icon, full title and count text; a click opens it.
class PlaceholderPaneContentViewFunctionView : public PlaceholderPaneContentViewFadingView
{
    Q_OBJECT
public:
    PlaceholderPaneContentViewFunctionView(
        PaneCategoryFunction *function, bool highlighted, qreal opacity, PlaceholderPaneContentView *parent);

    PaneCategoryFunction *function() const { return m_function; }
    bool isHighlighted() const { return m_highlighted; }
    qreal targetOpacity() const { return m_opacity; }
    bool isMouseInside() const { return m_mouseInside; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<PaneCategoryFunction> m_function;
    QPointer<PlaceholderPaneContentView> m_contentView;
    bool m_highlighted = false;
    qreal m_opacity = 1.0;
    bool m_mouseInside = false;
};

// The page that introduces a category: its title, an optional subtitle, and a centred grid of its
// functions. Functions in the focus list are drawn fully, the others faded, and the listed ones get
// a slowly turning dotted ring.
class PlaceholderPaneContentView : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderPaneContentView(QWidget *parent = nullptr);
    ~PlaceholderPaneContentView() override;

    static constexpr int cellWidth = 120;
    static constexpr int cellHeight = 134;
    static constexpr int rowGap = 16;
    static constexpr int maximumColumns = 7;

    PaneCategory *paneCategory() const { return m_category; }
    void setPaneCategory(PaneCategory *category);
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString &subtitle);
    QStringList paneCategoryFunctionsIdentifierToFocus() const { return m_focus; }
    void setPaneCategoryFunctionsIdentifierToFocus(const QStringList &identifiers);
    bool hideReadWriteOnlyPaneCategoryFunctions() const { return m_hideReadWriteOnly; }
    void setHideReadWriteOnlyPaneCategoryFunctions(bool hide) { m_hideReadWriteOnly = hide; }
    PlaceholderPaneContentViewDelegateProtocol *delegate() const { return m_delegate; }
    void setDelegate(PlaceholderPaneContentViewDelegateProtocol *delegate) { m_delegate = delegate; }

    PlaceholderPaneContentViewTitleView *titleView() const { return m_titleView; }
    PlaceholderPaneContentViewSubTitleView *subTitleView() const { return m_subTitleView; }
    QList<PlaceholderPaneContentViewFunctionView *> functionViews() const { return m_functionViews; }

    // Columns for a width: one per 120 points, at most seven, and never none.
    static int columnsForWidth(qreal width);
    // The frames of n cells in a view of that size, and the top of the grid.
    static QList<QRect> gridFrames(int n, const QSize &size, int *gridTop = nullptr);

    void rebuild();
    void layoutViews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<PaneCategory> m_category;
    QString m_subtitle;
    QStringList m_focus;
    bool m_hideReadWriteOnly = false;
    PlaceholderPaneContentViewDelegateProtocol *m_delegate = nullptr;
    PlaceholderPaneContentViewTitleView *m_titleView = nullptr;
    PlaceholderPaneContentViewSubTitleView *m_subTitleView = nullptr;
    QList<PlaceholderPaneContentViewFunctionView *> m_functionViews;
    QVariantAnimation m_ringRotation;
    PlaceholderPaneContentViewFadingView *m_ringFade = nullptr;
};
