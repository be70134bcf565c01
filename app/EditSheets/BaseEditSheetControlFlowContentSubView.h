#pragma once

#include "app/EditSheets/BaseEditSheetTitledContentSubView.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointer>

#include <functional>

class EditSheetHoverTracking;
class QMenu;

// A small self-drawn button of the flow blocks: an icon above a one-line title, a soft tinted
// background while the pointer is over it and a stronger one while pressed.
class BaseEditSheetControlFlowContentSubView_BaseIconButton : public QWidget
{
    Q_OBJECT

public:
    explicit BaseEditSheetControlFlowContentSubView_BaseIconButton(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    // The properties repaint nothing by themselves.
    void setTitle(const QString &title) { m_title = title; }
    QImage icon() const { return m_icon; }
    void setIcon(const QImage &icon) { m_icon = icon; }
    bool mouseIsDown() const { return m_mouseIsDown; }
    bool mouseIsInside() const { return m_mouseIsInside; }

    static QFont fontForTitle();
    // ceil(max(32, title width)) + 14: room for the title and the insets.
    static int widthForTitleWidth(qreal titleWidth);
    // Keeps the origin; the title's width, 56 high.
    void sizeToFit();
    // The blend toward white of the background: 0.9 while hovered, 0.8 while pressed, 1 at rest.
    qreal backgroundBlend() const;

    void mouseEntered();
    void mouseExited();

protected:
    // Hooks, empty here.
    virtual void mouseDown() { }
    virtual void mouseUpInside() { }
    virtual void mouseUpOutside() { }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void clearPressedAndHoverState();

private:
    QString m_title;
    QImage m_icon;
    bool m_mouseIsDown = false;
    bool m_mouseIsInside = false;
    EditSheetHoverTracking *m_trackingArea = nullptr;
};

// Sends its action when a press is released over it.
class BaseEditSheetControlFlowContentSubView_ActionIconButton
    : public BaseEditSheetControlFlowContentSubView_BaseIconButton
{
    Q_OBJECT

public:
    using Action = std::function<void(BaseEditSheetControlFlowContentSubView_ActionIconButton *)>;
    using BaseEditSheetControlFlowContentSubView_BaseIconButton::
        BaseEditSheetControlFlowContentSubView_BaseIconButton;

    void setAction(Action action) { m_action = std::move(action); }
    bool hasAction() const { return bool(m_action); }

protected:
    void mouseUpInside() override;

private:
    Action m_action;
};

// Opens its menu centred on itself when pressed.
class BaseEditSheetControlFlowContentSubView_PopupIconButton
    : public BaseEditSheetControlFlowContentSubView_BaseIconButton
{
    Q_OBJECT

public:
    using BaseEditSheetControlFlowContentSubView_BaseIconButton::
        BaseEditSheetControlFlowContentSubView_BaseIconButton;

    QMenu *menu() const { return m_menu; }
    // The button keeps the menu (it becomes its child when it has no parent).
    void setMenu(QMenu *menu);

protected:
    void mouseDown() override;

private:
    QPointer<QMenu> m_menu;
};

// A titled block whose controls flow like words: left to right, a new line when the next one does
// not fit, every line centred. The last view of a wrapped line may take a size of its own for the
// room left in that line.
class BaseEditSheetControlFlowContentSubView : public BaseEditSheetTitledContentSubView
{
    Q_OBJECT

public:
    using BaseEditSheetTitledContentSubView::BaseEditSheetTitledContentSubView;
    ~BaseEditSheetControlFlowContentSubView() override;

    // Hooks, with the base's answers.
    // New views for the flow, in order (the block owns them).
    virtual QList<QWidget *> generateControlViews() { return {}; }
    virtual void bindControlView(QWidget *, qint64) { }
    virtual void unbindControlView(QWidget *, qint64) { }
    // Fits the view to its content when it knows its size, then answers its size.
    virtual QSize sizeForControlView(QWidget *view, qint64 index, qint64 maximumWidth);
    virtual QSize sizeForControlViewThatIsLastInThisRow(QWidget *view, qint64 index, qint64 remainingWidth);
    // Room around each view: 2 on every side.
    virtual QMarginsF spacingForView(QWidget *view, qint64 index);

    void rebuildControls() { rebuildControlsInitially(false); }
    void rebuildControlsInitially(bool initially);
    void removeAllControls();
    void moveControlViews(const QList<QWidget *> &views, qint64 xDelta);
    // Places the views in rect (or only measures, without setFrames); answers the bottom of the
    // last line.
    qint64 layoutControlViewsInRect(const QRect &rect, bool reallySetFrames);
    const QList<QWidget *> &currentControlViews() const { return m_currentControlViews; }

    void buildContentViews() override;
    void layoutContentViews() override;
    qint64 requiredHeightForWidth(qint64 width) override;
    QWidget *firstRespondsView() override;
    QWidget *lastResponderView() override;
    void teardown() override;

private:
    QList<QWidget *> m_currentControlViews;
};
