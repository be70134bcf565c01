#pragma once

#include "app/MainWindow/AvailableFunctionsBarViewBaseContentView.h"

#include <QList>
#include <QPointer>

class PaneCategoryFunction;
class QToolButton;

// The bar at the root of the path: one button per function of the category, the one on screen
// checked. A click replaces the path by that function.
class AvailableFunctionsBarViewCategoriesContentView : public AvailableFunctionsBarViewBaseContentView
{
    Q_OBJECT
public:
    AvailableFunctionsBarViewCategoriesContentView(
        const QRect &frame, AvailableFunctionsBarView *bar, PaneCategory *category);
    ~AvailableFunctionsBarViewCategoriesContentView() override;

    PaneCategory *paneCategory() const { return m_category; }
    QList<QToolButton *> functionButtons() const { return m_buttons; }
    QString selectedFunctionPaneName() const { return m_selectedPaneName; }

    bool updateWithFunctionPaneDescriptionsContainer(
        FunctionPaneDescriptionsContainer *container, PaneCategory *category, bool *changed) override;
    void layoutViews() override;
    void updateForChangedDisabledFunctionPaneDescriptions() override;

protected:
    QColor backgroundTint() const override;

private:
    void rebuildButtons();
    bool updateSelection();
    void functionClicked(PaneCategoryFunction *function);

    QPointer<PaneCategory> m_category;
    QString m_selectedPaneName;
    QList<QToolButton *> m_buttons;
    QList<QPointer<PaneCategoryFunction>> m_functions;
};
