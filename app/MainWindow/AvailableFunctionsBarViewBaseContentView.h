#pragma once

#include "KinweaveCore/Registry/FunctionPaneDescription.h"

#include <QPointer>
#include <QWidget>

class AvailableFunctionsBarView;
class FunctionPaneDescriptionsContainer;
class PaneCategory;
class QPainter;

// One content of the function bar; draws the bar's background in the tint of what it shows.
class AvailableFunctionsBarViewBaseContentView : public QWidget
{
    Q_OBJECT
public:
    AvailableFunctionsBarViewBaseContentView(const QRect &frame, AvailableFunctionsBarView *bar);
    ~AvailableFunctionsBarViewBaseContentView() override;

    AvailableFunctionsBarView *availableFunctionsBarView() const { return m_bar; }

    // Answers whether the view shows the new state itself; changed tells whether what it shows changed.
    virtual bool updateWithFunctionPaneDescriptionsContainer(
        FunctionPaneDescriptionsContainer *container, PaneCategory *category, bool *changed);
    virtual void layoutViews();
    virtual void willOrderOut();
    virtual void updateForChangedDisabledFunctionPaneDescriptions();

    // The bar's vertical gradient from y 0 to gradientHeight, filled into rect; paler while the
    // window is not the active one. Buttons draw it too, to blend into the bar.
    static void drawBarBackground(
        QPainter *painter, const QRectF &rect, const QColor &tint, bool mainWindow, qreal gradientHeight);

protected:
    // The colour of the gradient; the window's tint unless the view shows a category of its own.
    virtual QColor backgroundTint() const;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPointer<AvailableFunctionsBarView> m_bar;
};
