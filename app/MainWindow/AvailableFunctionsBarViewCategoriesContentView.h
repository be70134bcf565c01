#pragma once

#include "app/MainWindow/AvailableFunctionsBarViewBaseContentView.h"

#include <QList>
#include <QPointer>

class AvailableFunctionsBarViewCategoriesContentViewFunctionView;
class AvailableFunctionsBarViewCategoriesContentViewMoreView;
class BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView;
class BaseFloatingWidget;
class MoreAvailableFunctionsWidget;
class PaneCategoryFunction;

// The bar at the root of the path: the category's auxiliary buttons at the left, the other
// functions in cells of one width, centred, and a more button for those switched off or without
// room. The function on screen is drawn selected; a click replaces the path by that function.
class AvailableFunctionsBarViewCategoriesContentView : public AvailableFunctionsBarViewBaseContentView
{
    Q_OBJECT
    Q_PROPERTY(QColor customTintColor READ customTintColor)
public:
    AvailableFunctionsBarViewCategoriesContentView(
        const QRect &frame, AvailableFunctionsBarView *bar, PaneCategory *category);
    ~AvailableFunctionsBarViewCategoriesContentView() override;

    PaneCategory *paneCategory() const { return m_category; }
    QColor customTintColor() const;
    QList<AvailableFunctionsBarViewCategoriesContentViewFunctionView *> functionViews() const
    {
        return m_functionViews;
    }
    QList<BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView *>
    currentlyVisibleFunctionViews() const
    {
        return m_visible;
    }
    QList<AvailableFunctionsBarViewCategoriesContentViewFunctionView *> currentlyHiddenFunctionViews() const
    {
        return m_hidden;
    }
    AvailableFunctionsBarViewCategoriesContentViewMoreView *moreFunctionView() const;
    MoreAvailableFunctionsWidget *moreAvailableFunctionsWidget() const;
    QString selectedFunctionPaneName() const { return m_selectedPaneName; }
    PaneCategoryFunction *currentlySelectedFunctionPaneCategory() const;

    bool updateWithFunctionPaneDescriptionsContainer(
        FunctionPaneDescriptionsContainer *container, PaneCategory *category, bool *changed) override;
    void layoutViews() override;
    void willOrderOut() override;
    void updateForChangedDisabledFunctionPaneDescriptions() override;

    void rebuild();
    // Whether any button's selection changed.
    bool updateSelectionStatesOfViews();
    void functionViewHasBeenClicked(BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView *view);
    void moreAvailableFunctionsWidgetDidCommit(BaseFloatingWidget *widget);

    // One button as the layout sees it.
    struct Cell
    {
        int requiredWidth = 0;
        bool auxiliary = false;
        bool enabled = true;
        bool readWriteOnly = false;
    };
    struct Layout
    {
        QList<QRect> frames; // per cell; empty for a hidden one
        QList<int> visible; // indexes of the regular cells shown, in order
        QList<int> hidden; // indexes offered in the more popover
        bool moreVisible = false;
        QRect moreFrame;
        int cellWidth = 0;
    };
    // Auxiliary cells keep their widths at the left; the others share the largest width of those
    // shown, and a further cell is kept for the more button while any is hidden.
    static Layout layoutCells(
        const QList<Cell> &cells, int moreRequiredWidth, bool readOnly, const QSize &size);

protected:
    QColor backgroundTint() const override;

private:
    bool isReadOnly() const;

    QPointer<PaneCategory> m_category;
    QString m_selectedPaneName;
    QList<AvailableFunctionsBarViewCategoriesContentViewFunctionView *> m_functionViews;
    QList<BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView *> m_visible;
    QList<AvailableFunctionsBarViewCategoriesContentViewFunctionView *> m_hidden;
    QPointer<AvailableFunctionsBarViewCategoriesContentViewMoreView> m_moreView;
    QPointer<MoreAvailableFunctionsWidget> m_moreWidget;
};
