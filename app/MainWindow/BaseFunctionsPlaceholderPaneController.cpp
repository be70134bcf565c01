#include "app/MainWindow/BaseFunctionsPlaceholderPaneController.h"

#include "app/Application/MyDocument.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

BaseFunctionsPlaceholderPaneController::BaseFunctionsPlaceholderPaneController(
    const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
}

BaseFunctionsPlaceholderPaneController::~BaseFunctionsPlaceholderPaneController()
{
    BaseFunctionsPlaceholderPaneController::teardown();
}

bool BaseFunctionsPlaceholderPaneController::manuallyCreateContentView()
{
    auto *view = new PlaceholderPaneContentView;
    if (containerView())
        view->resize(containerView()->size());
    view->setDelegate(this);
    view->setHideReadWriteOnlyPaneCategoryFunctions(isInReadOnlyMode());
    m_placeholderPaneContentView = view;
    setContentView(view);
    configurePlaceholderPaneContentView(view);
    return true;
}

PaneCategory *BaseFunctionsPlaceholderPaneController::paneCategoryAtIndex(int index) const
{
    PathPaneContainerController *controller = pathPaneContainerController();
    MyDocument *document = controller ? controller->document() : nullptr;
    MainWindow *window = document ? document->mainWindow() : nullptr;
    if (!window)
        return nullptr;
    const PaneCategoryList &categories = window->allAvailablePaneCategories();
    return index >= 0 && index < categories.size() ? categories.at(index).get() : nullptr;
}

void BaseFunctionsPlaceholderPaneController::placeholderPaneContentViewWantsToSelectPaneCategoryFunction(
    PlaceholderPaneContentView *, PaneCategoryFunction *function)
{
    if (PathPaneContainerController *controller = pathPaneContainerController(); controller && function)
        controller->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(
            function->functionPaneDescription());
}

QImage BaseFunctionsPlaceholderPaneController::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("PlaceholderPaneMaskIcon"));
}

void BaseFunctionsPlaceholderPaneController::teardown()
{
    if (m_placeholderPaneContentView)
        m_placeholderPaneContentView->setDelegate(nullptr);
    m_placeholderPaneContentView = nullptr;
    BaseFunctionPaneController::teardown();
}
