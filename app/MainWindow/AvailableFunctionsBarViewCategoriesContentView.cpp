#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentView.h"

#include "app/Application/MyDocument.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include <QPixmap>
#include <QToolButton>

AvailableFunctionsBarViewCategoriesContentView::AvailableFunctionsBarViewCategoriesContentView(
    const QRect &frame, AvailableFunctionsBarView *bar, PaneCategory *category)
    : AvailableFunctionsBarViewBaseContentView(frame, bar)
    , m_category(category)
{
    if (category)
        connect(category, &PaneCategory::functionsChanged, this,
            &AvailableFunctionsBarViewCategoriesContentView::rebuildButtons);
    rebuildButtons();
}

AvailableFunctionsBarViewCategoriesContentView::~AvailableFunctionsBarViewCategoriesContentView() = default;

QColor AvailableFunctionsBarViewCategoriesContentView::backgroundTint() const
{
    return m_category ? m_category->color() : AvailableFunctionsBarViewBaseContentView::backgroundTint();
}

void AvailableFunctionsBarViewCategoriesContentView::rebuildButtons()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_functions.clear();
    if (!m_category)
        return;
    AvailableFunctionsBarView *bar = availableFunctionsBarView();
    PathPaneContainerController *controller = bar ? bar->pathPaneContainerController() : nullptr;
    CoreDataPackageController *package = controller ? controller->coreDataPackageController() : nullptr;
    const bool readOnly = package && package->isInReadOnlyMode();
    for (PaneCategoryFunction *function : m_category->orderedFunctions()) {
        if (!function->enabled() || (readOnly && function->onlyAvailableInReadWriteDatabaseMode()))
            continue;
        auto *button = new QToolButton(this);
        button->setObjectName(function->functionIdentifier());
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(QPixmap::fromImage(function->icon()));
        button->setIconSize(QSize(24, 24));
        button->setText(function->abbreviatedTitle());
        button->setToolTip(function->title());
        button->setFocusPolicy(Qt::NoFocus);
        QPointer<PaneCategoryFunction> guarded = function;
        connect(button, &QToolButton::clicked, this, [this, guarded] {
            if (guarded)
                functionClicked(guarded);
            updateSelection();
        });
        button->show();
        m_buttons.append(button);
        m_functions.append(function);
    }
    updateSelection();
    layoutViews();
}

bool AvailableFunctionsBarViewCategoriesContentView::updateSelection()
{
    bool changed = false;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const bool selected = m_functions.at(i)
            && m_functions.at(i)->functionPaneDescription().functionPaneName() == m_selectedPaneName;
        if (m_buttons.at(i)->isChecked() != selected) {
            m_buttons.at(i)->setChecked(selected);
            changed = true;
        }
    }
    return changed;
}

void AvailableFunctionsBarViewCategoriesContentView::functionClicked(PaneCategoryFunction *function)
{
    AvailableFunctionsBarView *bar = availableFunctionsBarView();
    FunctionPaneDescriptionsContainer *path = bar ? bar->currentFunctionPaneDescriptionsContainer() : nullptr;
    if (!path)
        return;
    const FunctionPaneDescription description = function->functionPaneDescription();
    const FunctionPaneDescriptionList &current = path->functionPaneDescriptions();
    if (current.size() == 1 && current.first().functionPaneName() == description.functionPaneName())
        return;
    path->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions({description}, true);
}

bool AvailableFunctionsBarViewCategoriesContentView::updateWithFunctionPaneDescriptionsContainer(
    FunctionPaneDescriptionsContainer *container, PaneCategory *category, bool *changed)
{
    if (!category || !m_category || category->identifier() != m_category->identifier())
        return false;
    m_selectedPaneName = container && !container->functionPaneDescriptions().isEmpty()
        ? container->functionPaneDescriptions().last().functionPaneName()
        : QString();
    const bool selectionChanged = updateSelection();
    if (changed)
        *changed = selectionChanged;
    return true;
}

void AvailableFunctionsBarViewCategoriesContentView::layoutViews()
{
    // A centred row; a long category narrows its buttons and shortens their titles to fit.
    if (m_buttons.isEmpty())
        return;
    const int buttonWidth = qBound(56, (width() - 8) / int(m_buttons.size()), 84);
    const int total = int(m_buttons.size()) * buttonWidth;
    int x = qMax(0, (width() - total) / 2);
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *button = m_buttons.at(i);
        const QString title = m_functions.at(i) ? m_functions.at(i)->abbreviatedTitle() : QString();
        button->setText(button->fontMetrics().elidedText(title, Qt::ElideRight, buttonWidth - 6));
        button->setGeometry(x, 2, buttonWidth, height() - 5);
        x += buttonWidth;
    }
}

void AvailableFunctionsBarViewCategoriesContentView::updateForChangedDisabledFunctionPaneDescriptions()
{
    rebuildButtons();
}
