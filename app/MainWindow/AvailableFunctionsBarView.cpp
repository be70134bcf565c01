#include "app/MainWindow/AvailableFunctionsBarView.h"

#include "app/MainWindow/PathPaneContainerController.h"

AvailableFunctionsBarView::AvailableFunctionsBarView(QWidget *parent)
    : Bar(parent)
{
}

AvailableFunctionsBarView::~AvailableFunctionsBarView() = default;

void AvailableFunctionsBarView::setAvailablePaneCategories(const PaneCategoryList &categories)
{
    m_availablePaneCategories = categories;
}

void AvailableFunctionsBarView::setPathPaneContainerController(PathPaneContainerController *controller)
{
    m_pathPaneContainerController = controller;
}

void AvailableFunctionsBarView::updateForChangedFunctionPaneDescriptions()
{
    emit functionPaneDescriptionsUpdated();
}

void AvailableFunctionsBarView::updateForChangedDisabledFunctionPaneDescriptions()
{
    emit disabledFunctionPaneDescriptionsUpdated();
}

void AvailableFunctionsBarView::teardown()
{
    m_pathPaneContainerController = nullptr;
}

PathPaneContainerController *AvailableFunctionsBarView::pathPaneContainerController() const
{
    return m_pathPaneContainerController;
}
