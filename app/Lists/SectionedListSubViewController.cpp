/*
 * Hosts a tabbed inspector of object lists as a sub view of a function pane. The content view is
 * created first with an empty inspector. Once the pane has been added, the inspector gets its
 * selection delegate and preferences object, then the tabs built by the subclass's makeTabs(), and
 * last the initial selection. An optional button in the pane's bottom bar hides and shows the
 * whole list through the container view. The subclasses differ in the type of tab they create.
 */
#include "app/Lists/SectionedListSubViewController.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Lists/SegmentedInspectorSectionedListContentViews.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/Lists/SegmentedInspectorViewSelectionDelegateProtocol.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QMetaObject>
#include <QVBoxLayout>

KW_REGISTER_SUBVIEW_CONTROLLER(SectionedPersonListSubViewController)
KW_REGISTER_SUBVIEW_CONTROLLER(SectionedFamilyListSubViewController)
KW_REGISTER_SUBVIEW_CONTROLLER(SectionedPlaceListSubViewController)
KW_REGISTER_SUBVIEW_CONTROLLER(SectionedSourceListSubViewController)
KW_REGISTER_SUBVIEW_CONTROLLER(SectionedToDoListSubViewController)

namespace {

// Makes two tabs of the same type that differ only in their third argument, false for the first
// and true for the second. Both are created with new and returned as plain pointers for the
// inspector to take.
template<class Tab>
QList<SegmentedInspectorContentView *> tabPair(
    const QRect &frame, SegmentedInspectorView *inspector, bool familySearch, ManagedObjectContext *context)
{
    return {new Tab(frame, inspector, false, true, familySearch, context),
        new Tab(frame, inspector, true, true, familySearch, context)};
}

} // namespace

SectionedListSubViewController::SectionedListSubViewController(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

SectionedListSubViewController::~SectionedListSubViewController()
{
    if (m_inspector)
        m_inspector->teardown();
}

QVariantList SectionedListSubViewController::selectedObjects() const
{
    // Before the content view exists there is no inspector, and the selection reads as empty.
    return m_inspector ? m_inspector->selectedObjects() : QVariantList();
}

void SectionedListSubViewController::setSelectedObjects(const QVariantList &objects)
{
    if (m_inspector)
        m_inspector->setSelectedObjects(objects);
}

bool SectionedListSubViewController::manuallyCreateContentView()
{
    auto *content = new QWidget;
    // A provisional size, matched by the inspector's first frame; the layout below takes over as
    // soon as the content view is resized.
    content->resize(100, 100);
    m_inspector = new SegmentedInspectorView(QRect(0, 0, 100, 100), content);
    m_inspector->setObjectName(QStringLiteral("segmentedInspectorView"));
    // The inspector follows the content view's size.
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_inspector);
    setContentView(content);
    return true;
}

void SectionedListSubViewController::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneContainerSubViewController::pathPaneContainerControllerDidFinishAddingPane();
    if (!m_inspector)
        return;
    BaseFunctionPaneController *pane = functionPane();
    // The cast gives null when the pane does not implement the protocol, or when there is no pane.
    // The delegate is checked again below before it is asked for a selection.
    m_inspector->setInspectorViewSelectionDelegate(
        dynamic_cast<SegmentedInspectorViewSelectionDelegateProtocol *>(pane));
    m_inspector->setObjectForHandlingPreferences(this);
    bool familySearch = false;
    // The pane is asked by method name through its meta-object, so a pane type without that method
    // is skipped and familySearch stays false.
    if (wantsFamilySearchInformation() && pane
        && pane->metaObject()->indexOfMethod(ListsKeys::showFamilySearchInformationMethod) >= 0) {
        // A direct call is needed here, since a queued one could not deliver the return value.
        QMetaObject::invokeMethod(
            pane, "showFamilySearchInformation", Qt::DirectConnection, Q_RETURN_ARG(bool, familySearch));
    }
    // The layout may not have been applied yet. Setting the size by hand gives makeTabs() the real
    // frame instead of the provisional one.
    if (contentView())
        m_inspector->setGeometry(contentView()->rect());
    m_inspector->setSegmentedInspectorContentViews(makeTabs(m_inspector->rect(), familySearch));
    if (SegmentedInspectorViewSelectionDelegateProtocol *delegate =
            m_inspector->inspectorViewSelectionDelegate()) {
        // The tabs must be in place before objects are selected. No value leaves the selection
        // alone, whereas an empty list is still passed on as a selection.
        if (const std::optional<QVariantList> objects =
                delegate->objectsToSelectInitiallyForSegmentedInspectorView(m_inspector))
            m_inspector->setSelectedObjects(*objects);
    }
}

void SectionedListSubViewController::populatePaneBottomButtonBar(ButtonBar *bar)
{
    BaseFunctionPaneContainerSubViewController::populatePaneBottomButtonBar(bar);
    BaseFunctionPaneController *pane = functionPane();
    // The button appears only where the pane allows this list to be hidden.
    if (!bar || !pane || !pane->visibilityOfSubViewControllerCanBeToggled(this))
        return;
    m_listToggleButton =
        new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("HideListViewButton")),
            QStringLiteral("EMPTY"), QString(), this, [this](QWidget *) { toggleListVisibility(); });
    m_listToggleButton->setObjectName(QStringLiteral("listToggleButton"));
    updateToggleButton();
    bar->addView(m_listToggleButton, true, ButtonBar::PositionRight);
}

void SectionedListSubViewController::toggleListVisibility()
{
    if (FunctionPaneContainerView *container = functionPaneContainerView())
        container->toggleSubViewControllerHiddenWithName(QString::fromLatin1(metaObject()->className()));
    updateToggleButton();
}

// Reads the state back from the container instead of keeping a copy, so it has to run after the
// toggle. It does nothing while there is no button or no container.
void SectionedListSubViewController::updateToggleButton()
{
    FunctionPaneContainerView *container = functionPaneContainerView();
    if (!m_listToggleButton || !container)
        return;
    const bool hidden = container->isSubViewControllerHidden(QString::fromLatin1(metaObject()->className()));
    m_listToggleButton->setLabel(ApplicationTexts::mainTableText(hidden
            ? QStringLiteral("_SectionedListSubViewController_ShowListView")
            : QStringLiteral("_SectionedListSubViewController_HideListView")));
    m_listToggleButton->setNormalImage(BRDrawing_ImagesHelper::imageNamed(
        hidden ? QStringLiteral("ShowListViewButton") : QStringLiteral("HideListViewButton")));
}

void SectionedListSubViewController::subViewWillBeRemoved()
{
    BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved();
    // The inspector can be torn down here, in teardown() and in the destructor, so its teardown()
    // has to tolerate repeated calls.
    if (m_inspector)
        m_inspector->teardown();
}

void SectionedListSubViewController::teardown()
{
    // The inspector lets go first, while the base class is still intact.
    if (m_inspector)
        m_inspector->teardown();
    BaseFunctionPaneContainerSubViewController::teardown();
}

// Of the five lists, only this one passes the pane's answer on to its tabs; the others ignore it
// and pass false.
QList<SegmentedInspectorContentView *> SectionedPersonListSubViewController::makeTabs(
    const QRect &frame, bool showFamilySearchInformation)
{
    return tabPair<SegmentedInspectorSectionedPersonListContentView>(
        frame, segmentedInspectorView(), showFamilySearchInformation, managedObjectContext());
}

QList<SegmentedInspectorContentView *> SectionedFamilyListSubViewController::makeTabs(
    const QRect &frame, bool)
{
    return tabPair<SegmentedInspectorSectionedFamilyListContentView>(
        frame, segmentedInspectorView(), false, managedObjectContext());
}

QList<SegmentedInspectorContentView *> SectionedPlaceListSubViewController::makeTabs(const QRect &frame, bool)
{
    return tabPair<SegmentedInspectorSectionedPlaceListContentView>(
        frame, segmentedInspectorView(), false, managedObjectContext());
}

QList<SegmentedInspectorContentView *> SectionedSourceListSubViewController::makeTabs(
    const QRect &frame, bool)
{
    return tabPair<SegmentedInspectorSectionedSourceListContentView>(
        frame, segmentedInspectorView(), false, managedObjectContext());
}

QList<SegmentedInspectorContentView *> SectionedToDoListSubViewController::makeTabs(const QRect &frame, bool)
{
    return tabPair<SegmentedInspectorSectionedToDoListContentView>(
        frame, segmentedInspectorView(), false, managedObjectContext());
}
