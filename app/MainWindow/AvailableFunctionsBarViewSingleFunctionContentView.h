#pragma once

#include "app/MainWindow/AvailableFunctionsBarViewBaseContentView.h"

class QLabel;
class QToolButton;

// The bar deeper in the path: the title of the pane on screen and, below the root, a back button.
class AvailableFunctionsBarViewSingleFunctionContentView : public AvailableFunctionsBarViewBaseContentView
{
    Q_OBJECT
public:
    AvailableFunctionsBarViewSingleFunctionContentView(
        const QRect &frame, AvailableFunctionsBarView *bar, const FunctionPaneDescription &description);

    FunctionPaneDescription functionPaneDescription() const { return m_description; }
    QLabel *titleTextField() const { return m_titleTextField; }
    QToolButton *backOneLevelButton() const { return m_backOneLevelButton; }
    void oneLevelBack();

    bool updateWithFunctionPaneDescriptionsContainer(
        FunctionPaneDescriptionsContainer *container, PaneCategory *category, bool *changed) override;
    void layoutViews() override;

private:
    void updateTitle();

    FunctionPaneDescription m_description;
    QLabel *m_titleTextField = nullptr;
    QToolButton *m_backOneLevelButton = nullptr;
};
