#pragma once

#include "KinweaveCore/Registry/PaneCategory.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// The category control of the main window's toolbar, drawn by hand: one segment per category, filled
// with the category's colour when selected, with hover and press feedback, neighbours of one group
// joined by a pill. A click on another segment sends the action; a click on the selected one sends
// the double-select action.
class MainWindowToolbarCategorySegmentedControl : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void(MainWindowToolbarCategorySegmentedControl *)>;
    static constexpr int controlHeight = 32;

    MainWindowToolbarCategorySegmentedControl(
        const QRect &frame, const PaneCategoryList &categories, QWidget *parent = nullptr);
    ~MainWindowToolbarCategorySegmentedControl() override;

    const PaneCategoryList &paneCategories() const { return m_paneCategories; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    int mouseDownIndex() const { return m_mouseDownIndex; }
    int mouseOverIndex() const { return m_mouseOverIndex; }
    void setAction(Action action) { m_action = std::move(action); }
    void setActionForDoubleSelect(Action action) { m_actionForDoubleSelect = std::move(action); }

    int indexOfSegmentAtPoint(const QPoint &point) const;
    int widthOfSegment(int index) const;
    QRect rectOfSegment(int index) const;
    static QFont fontForSegments();
    QSize sizeThatFits() const;
    void sizeToFit();
    QSize sizeHint() const override { return sizeThatFits(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool windowIsMain() const;
    bool windowHasSheet() const;

    PaneCategoryList m_paneCategories;
    int m_selectedIndex = 0;
    int m_mouseDownIndex = -1;
    int m_mouseOverIndex = -1;
    bool m_mouseInside = false;
    Action m_action;
    Action m_actionForDoubleSelect;
};

// The toolbar's view around the category control: it keeps the control centred on the window.
class MainWindowToolbarCategorySegmentedControlToolbarItemContentView : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindowToolbarCategorySegmentedControlToolbarItemContentView(
        MainWindowToolbarCategorySegmentedControl *control, QWidget *parent = nullptr);

    MainWindowToolbarCategorySegmentedControl *segmentedControl() const { return m_segmentedControl; }
    // Where the control goes inside a space of spaceWidth starting at spaceX of a window windowWidth wide.
    static int centredControlX(int spaceX, int spaceWidth, int windowWidth, int controlWidth);
    void frameDidChange();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<MainWindowToolbarCategorySegmentedControl> m_segmentedControl;
    QPointer<QWidget> m_watchedWindow;
};
