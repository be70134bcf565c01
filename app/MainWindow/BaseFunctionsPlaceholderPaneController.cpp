/*
 * Shows a category's functions as a page to choose from, and offers the same choice on the touch
 * strip. The page is built when the pane needs its content view, and a subclass then configures
 * it. A choice on the page or on the strip ends in the same delegate method, which asks the path
 * controller to present the function's description. The touch strip reads its category from the
 * page, so it has nothing to offer before the page exists or after teardown().
 */
#include "app/MainWindow/BaseFunctionsPlaceholderPaneController.h"

#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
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
    // Clears the view's delegate while this part of the object still exists; the base destructor
    // would run only the base's teardown.
    BaseFunctionsPlaceholderPaneController::teardown();
}

bool BaseFunctionsPlaceholderPaneController::manuallyCreateContentView()
{
    auto *view = new PlaceholderPaneContentView;
    if (containerView())
        view->resize(containerView()->size());
    view->setDelegate(this);
    // Taken once, while the page is built; the touch strip asks for the mode anew each time it
    // makes its item.
    view->setHideReadWriteOnlyPaneCategoryFunctions(isInReadOnlyMode());
    // Stored before the configure hook runs, so an override can already use
    // placeholderPaneContentView() and shownPaneCategory().
    m_placeholderPaneContentView = view;
    setContentView(view);
    configurePlaceholderPaneContentView(view);
    return true;
}

PaneCategory *BaseFunctionsPlaceholderPaneController::paneCategoryAtIndex(int index) const
{
    PathPaneContainerController *controller = pathPaneContainerController();
    WindowDocument *document = controller ? controller->document() : nullptr;
    MainWindow *window = document ? document->mainWindow() : nullptr;
    // Any missing link from controller to document to window gives null, so a subclass has to
    // expect no category.
    if (!window)
        return nullptr;
    const PaneCategoryList &categories = window->allAvailablePaneCategories();
    // With four categories, index 3 gives the last one, while 4 and -1 give null. The list keeps
    // ownership; the caller gets a plain pointer.
    return index >= 0 && index < categories.size() ? categories.at(index).get() : nullptr;
}

void BaseFunctionsPlaceholderPaneController::placeholderPaneContentViewWantsToSelectPaneCategoryFunction(
    PlaceholderPaneContentView *, PaneCategoryFunction *function)
{
    // The view argument is not used, which lets the touch strip come through here even when the
    // page is gone.
    if (PathPaneContainerController *controller = pathPaneContainerController(); controller && function)
        controller->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(
            function->functionPaneDescription());
}

QImage BaseFunctionsPlaceholderPaneController::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("PlaceholderPaneMaskIcon"));
}

PaneCategory *BaseFunctionsPlaceholderPaneController::shownPaneCategory() const
{
    return m_placeholderPaneContentView ? m_placeholderPaneContentView->paneCategory() : nullptr;
}

QStringList BaseFunctionsPlaceholderPaneController::touchBarDefaultItemIdentifiers() const
{
    // The identifier is built from the category on the page, so it changes when the page shows
    // another one.
    PaneCategory *category = shownPaneCategory();
    return category ? QStringList {QStringLiteral("functionsScrubber##%1").arg(category->identifier())}
                    : QStringList();
}

std::unique_ptr<TouchBarButtonScrubber> BaseFunctionsPlaceholderPaneController::touchBarMakeItemForIdentifier(
    const QString &identifier)
{
    PaneCategory *category = shownPaneCategory();
    // Just the prefix is compared. The functions come from the category shown now, not from the
    // one named after the "##".
    if (!category || !identifier.startsWith(QLatin1String("functionsScrubber")))
        return nullptr;
    auto scrubber = std::make_unique<TouchBarButtonScrubber>(identifier);
    const QColor color =
        BRDrawing_ColorsHelper::blendedColorWithFraction(category->color(), 0.85, QColor(Qt::darkGray));
    const bool readOnly = isInReadOnlyMode();
    // The scrubber is handed to the caller and may outlive the pane; the guarded pointer makes a
    // late press do nothing.
    QPointer<BaseFunctionsPlaceholderPaneController> self = this;
    for (PaneCategoryFunction *function : category->functions()) {
        // A function needs an icon to get a button, since the title is left empty. Auxiliary
        // functions are skipped, and in a read-only database so are those that need write access.
        if (function->isAuxiliaryFunction() || (readOnly && function->onlyAvailableInReadWriteDatabaseMode())
            || function->icon().isNull())
            continue;
        scrubber->addButtonWithTitle(
            QString(), function->icon().copy(), color, this, QStringLiteral("scrubberDidSelectFunction:"),
            [self](const TouchBarButtonScrubber::Entry &entry) {
                if (self)
                    self->scrubberDidSelectFunction(entry.contextInfo);
            },
            QVariant::fromValue<QObject *>(function));
    }
    return scrubber;
}

void BaseFunctionsPlaceholderPaneController::scrubberDidSelectFunction(const QVariant &contextInfo)
{
    // The function was stored as a QObject pointer, so it is cast back here. A value of another
    // type becomes null and is ignored by the delegate method.
    placeholderPaneContentViewWantsToSelectPaneCategoryFunction(
        m_placeholderPaneContentView, qobject_cast<PaneCategoryFunction *>(contextInfo.value<QObject *>()));
}

void BaseFunctionsPlaceholderPaneController::teardown()
{
    // The view is not deleted here, so it must lose its pointer to this pane first. A repeated
    // call finds the pointer null and goes straight on to the base.
    if (m_placeholderPaneContentView)
        m_placeholderPaneContentView->setDelegate(nullptr);
    m_placeholderPaneContentView = nullptr;
    BaseFunctionPaneController::teardown();
}
