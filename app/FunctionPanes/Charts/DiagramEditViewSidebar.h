#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class DiagramEditViewSidebar;

// A pane of the chart editor's sidebar. The sidebar tells it once it has been added; the switch
// shows its name.
class DiagramEditViewSidebarBaseContentView : public QWidget
{
    Q_OBJECT
public:
    explicit DiagramEditViewSidebarBaseContentView(QWidget *parent = nullptr);

    virtual void hasBeenAddedAsContentView();
    // The class name; panes answer a localised title.
    virtual QString displayName() const;
};

// The strip over the sidebar's panes: one segment per pane, the front one highlighted; a click on
// a segment brings its pane to the front.
class DiagramEditViewSidebarPaneSwitchControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int height = 32;

    DiagramEditViewSidebarPaneSwitchControl(DiagramEditViewSidebar *sidebar, QWidget *parent = nullptr);

    // Stops following the sidebar.
    void teardown();
    DiagramEditViewSidebar *sidebar() const { return m_sidebar; }

    // Segment i of count over a strip of the given width: ⌊width / count⌋ wide, the last taking the
    // rest; and the x of the separator after segment k.
    static QRectF segmentRect(int index, int count, const QRectF &bounds);
    static double separatorX(int index, int count, const QRectF &bounds);
    // The segment holding the point, or -1.
    static int segmentAt(const QPointF &point, int count, const QRectF &bounds);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<DiagramEditViewSidebar> m_sidebar;
};

// The chart editor's sidebar: a switch over the top and, below it, one pane at a time.
class DiagramEditViewSidebar : public QWidget
{
    Q_OBJECT
public:
    explicit DiagramEditViewSidebar(QWidget *parent = nullptr);
    ~DiagramEditViewSidebar() override;

    // Appends the pane (the sidebar owns it) and tells it so.
    void addContentView(DiagramEditViewSidebarBaseContentView *view);
    // Shows the pane in the content area; the pane already in front changes nothing; null empties it.
    void setFrontContentView(DiagramEditViewSidebarBaseContentView *view);
    DiagramEditViewSidebarBaseContentView *frontContentView() const { return m_frontContentView; }
    QList<DiagramEditViewSidebarBaseContentView *> contentViews() const;

    DiagramEditViewSidebarPaneSwitchControl *paneSwitchControl() const { return m_paneSwitchControl; }
    QWidget *containerViewForContentViews() const { return m_containerViewForContentViews; }

    QSize sizeHint() const override { return {260, 400}; }

signals:
    void frontContentViewChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    DiagramEditViewSidebarPaneSwitchControl *m_paneSwitchControl = nullptr;
    QWidget *m_containerViewForContentViews = nullptr;
    QList<QPointer<DiagramEditViewSidebarBaseContentView>> m_contentViews;
    QPointer<DiagramEditViewSidebarBaseContentView> m_frontContentView;
};
