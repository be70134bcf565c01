/*
 * Builds the side list of the tree pane: an inline editor for the tree's single selected item,
 * followed by two person lists. A change of the tree's selection is stored in the pane's
 * description and rebuilds the editor's sheet, which asks the editor tab, as its delegate, for the
 * blocks to show. The stored selection is applied again when the pane is next opened. While the
 * editor tab is visible it also watches the context, so that people added to a tree without a root
 * can be picked up. Its teardown() ends both observations and drops the sheet, and can run more
 * than once.
 */
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane_SectionedPersonListView.h"

#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"
#include "app/Lists/SegmentedInspectorSectionedListContentViews.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/Lists/SegmentedInspectorViewSelectionDelegateProtocol.h"
#include "app/MainWindow/ObjectEditDescriptions.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QLabel>

KW_REGISTER_SUBVIEW_CONTROLLER(InteractiveTreePane_SectionedPersonListView)

using EditContentView = InteractiveTreePane_SectionedPersonListView_EditContentView;
using PlaceholderView =
    InteractiveTreePane_SectionedPersonListView_EditContentView_NoRootObjectPlaceholderView;

namespace {
QString text(const char *key)
{
    return L(InteractiveTreePaneKeys::TextTable, key);
}
} // namespace

// The side list

InteractiveTreePane_SectionedPersonListView::InteractiveTreePane_SectionedPersonListView(
    FunctionPaneContainerView *functionPaneContainerView)
    : SectionedListSubViewController(functionPaneContainerView)
{
}

void InteractiveTreePane_SectionedPersonListView::pathPaneContainerControllerDidFinishAddingPane()
{
    // Read before the tabs re-root the tree, which replaces the selection.
    const QVariantList remembered =
        functionPaneDescription()
            .localFunctionPaneAttribute(QLatin1String(InteractiveTreePaneKeys::SelectedObjectsKey))
            .toList();
    SectionedListSubViewController::pathPaneContainerControllerDidFinishAddingPane();
    auto *pane = qobject_cast<InteractiveTreePane *>(functionPane());
    InteractiveTreeView *tree = pane ? pane->interactiveTreeView() : nullptr;
    // Applied after the base call, so the remembered selection wins over the one the tabs made. An
    // empty list counts as nothing remembered and leaves the tabs' selection alone.
    if (tree && !remembered.isEmpty())
        tree->setSelectedObjects(remembered);
}

// Relies on makeTabs() putting the editor first. The result is null without an inspector, before
// there are tabs, or if the first tab is of another class.
EditContentView *InteractiveTreePane_SectionedPersonListView::editContentView() const
{
    SegmentedInspectorView *inspector = segmentedInspectorView();
    const QList<SegmentedInspectorContentView *> tabs =
        inspector ? inspector->segmentedInspectorContentViews() : QList<SegmentedInspectorContentView *>();
    return tabs.isEmpty() ? nullptr : qobject_cast<EditContentView *>(tabs.first());
}

QList<SegmentedInspectorContentView *> InteractiveTreePane_SectionedPersonListView::makeTabs(
    const QRect &frame, bool showFamilySearchInformation)
{
    auto *pane = qobject_cast<InteractiveTreePane *>(functionPane());
    SegmentedInspectorView *inspector = segmentedInspectorView();
    ManagedObjectContext *context = managedObjectContext();
    // The editor must stay first, since editContentView() looks at no other tab. The two lists
    // after it differ only in their third argument.
    return {new EditContentView(frame, inspector, pane ? pane->interactiveTreeView() : nullptr, pane),
        new SegmentedInspectorSectionedPersonListContentView(
            frame, inspector, false, true, showFamilySearchInformation, context),
        new SegmentedInspectorSectionedPersonListContentView(
            frame, inspector, true, true, showFamilySearchInformation, context)};
}

// The editor tab

EditContentView::InteractiveTreePane_SectionedPersonListView_EditContentView(const QRect &frame,
    SegmentedInspectorView *inspector, InteractiveTreeView *interactiveTreeView,
    InteractiveTreePane *interactiveTreePane)
    : SegmentedInspectorContentView(frame, inspector)
    , m_interactiveTreeView(interactiveTreeView)
    , m_interactiveTreePane(interactiveTreePane)
{
    setObjectName(staticIdentifier());
    // The returned handle is kept because teardown() needs it to remove the observer; the callback
    // captures this tab and must not outlive it.
    if (m_interactiveTreeView)
        m_selectionObservation = m_interactiveTreeView->addObserver(
            QStringLiteral("selectedObjects"), this, [this] { treeSelectionDidChange(); });
}

EditContentView::~InteractiveTreePane_SectionedPersonListView_EditContentView()
{
    // Virtual dispatch no longer reaches subclasses in a destructor, and the qualified name makes
    // that plain. After an earlier teardown() the call returns at once.
    EditContentView::teardown();
}

QString EditContentView::staticIdentifier()
{
    return QStringLiteral("InteractiveTreePane_SectionedPersonListView_EditContentView");
}

// Chooses the blocks by the kind of record: 13 for a person, 10 for a family. Null or another kind
// of object fails both casts and gives an empty list. The names are strings, so the compiler will
// not notice when a class is renamed and its entry here is not.
QStringList EditContentView::contentSubViewClassNamesForRootObject(ManagedObject *rootObject)
{
    if (dynamic_cast<Person *>(rootObject))
        return {
            QStringLiteral(
                "InteractiveTreePane_SectionedPersonListView_EditContentView_PersonTopButtonsContentView"),
            QStringLiteral("EditPersonSheetPane_NameContentView"),
            QStringLiteral("EditPersonSheetPane_AdditionalNamesContentView"),
            QStringLiteral(
                "InteractiveTreePane_SectionedPersonListView_EditContentView_PersonEventsContentView"),
            QStringLiteral(
                "InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFamilyEventsContentView"),
            QStringLiteral(
                "InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFactsContentView"),
            QStringLiteral("SharedEditSheetContentSubView_LabelsContentView"),
            QStringLiteral("SharedEditSheetContentSubView_MediaContentView"),
            QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_SourcesContentView"),
            QStringLiteral(
                "InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType"),
            QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate"),
            QStringLiteral("SharedEditSheetContentSubView_ToDosContentView")};
    if (dynamic_cast<Family *>(rootObject))
        return {
            QStringLiteral(
                "InteractiveTreePane_SectionedPersonListView_EditContentView_FamilyTopButtonsContentView"),
            QStringLiteral("EditFamilySheetPane_ManContentView"),
            QStringLiteral("EditFamilySheetPane_WomanContentView"),
            QStringLiteral(
                "InteractiveTreePane_SectionedPersonListView_EditContentView_FamilyEventsContentView"),
            QStringLiteral("SharedEditSheetContentSubView_LabelsContentView"),
            QStringLiteral("SharedEditSheetContentSubView_MediaContentView"),
            QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_SourcesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_ToDosContentView"),
            QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate")};
    return {};
}

void EditContentView::addSubviews()
{
    SegmentedInspectorContentView::addSubviews();
    // A repeated call must not make a second sheet, and a call after teardown() must not bring one
    // back.
    if (m_editSheetView || m_tornDownTab)
        return;
    m_editSheetView = new EditSheetView(this);
    m_editSheetView->setObjectName(QStringLiteral("inlineEditSheetView"));
    m_editSheetView->setGeometry(rect());
    m_editSheetView->setEditSheetViewDelegate(this);
    // The blocks made for this editor reach the tree through it.
    m_editSheetView->setUserInfo(QVariant::fromValue(static_cast<QObject *>(this)));
    m_editSheetView->setAnimatesRebuilding(false);
    m_editSheetView->show();
    // Comes last, so that the first build already finds the delegate and the user info. It also
    // catches up with a selection made before the sheet existed, for which updateSheetView() had
    // returned early.
    updateSheetView();
}

void EditContentView::didAddToSegmentedInspectorView(SegmentedInspectorView *inspector)
{
    SegmentedInspectorContentView::didAddToSegmentedInspectorView(inspector);
    if (!m_interactiveTreeView || !m_interactiveTreePane)
        return;
    const QVariantList remembered =
        m_interactiveTreePane->functionPaneDescription()
            .localFunctionPaneAttribute(QLatin1String(InteractiveTreePaneKeys::SelectedObjectsKey))
            .toList();
    // A remembered selection goes before the pane's own proposal. For example, with one remembered
    // person the pane is not asked at all.
    if (!remembered.isEmpty()) {
        m_interactiveTreeView->setSelectedObjects(remembered);
        return;
    }
    // No value means the pane has no proposal and the tree keeps its selection. An empty list is a
    // value, and is set like one with objects in it.
    if (const std::optional<QVariantList> initial =
            m_interactiveTreePane->objectsToSelectInitiallyForSegmentedInspectorView(inspector))
        m_interactiveTreeView->setSelectedObjects(*initial);
}

void EditContentView::layoutSubViewsInRect(const QRect &rect)
{
    SegmentedInspectorContentView::layoutSubViewsInRect(rect);
    if (m_editSheetView)
        m_editSheetView->setGeometry(rect);
}

// The context is watched only between appearing and disappearing; changes made while the tab is
// hidden do not reach contextDidChange().
void EditContentView::willAppear()
{
    SegmentedInspectorContentView::willAppear();
    startContextObserving();
}

void EditContentView::willDisappear()
{
    SegmentedInspectorContentView::willDisappear();
    stopContextObserving();
}

// The request goes through the inspector, not straight to the tree, and is dropped when there is
// no inspector.
void EditContentView::selectObjects(const QVariantList &objects)
{
    if (SegmentedInspectorView *inspector = segmentedInspectorView())
        inspector->segmentedInspectorContentViewDidSelectObjects(this, objects);
}

// Reports the tree's root, not the tree's own selection, which updateSheetView() uses. The root
// may be an object or a non-empty string; a missing root or an empty string gives an empty list.
// contextDidChange() takes that empty list to mean that the tree has no root yet.
QVariantList EditContentView::selectedObjects() const
{
    const QVariant root = m_interactiveTreeView ? m_interactiveTreeView->rootObject() : QVariant();
    const bool hasRoot =
        kvcObject(root) || (root.typeId() == QMetaType::QString && !root.toString().isEmpty());
    return hasRoot ? QVariantList {root} : QVariantList();
}

QString EditContentView::title() const
{
    return text("_InteractiveTreePane_SectionedPersonListView_EditContentView_Title");
}

void EditContentView::treeSelectionDidChange()
{
    // An empty selection is stored too, and then counts as nothing remembered the next time the
    // pane opens. After teardown() both pointers are null and the stored selection stays as it
    // was.
    if (m_interactiveTreePane && m_interactiveTreeView)
        m_interactiveTreePane->functionPaneDescription().setLocalFunctionPaneAttribute(
            QLatin1String(InteractiveTreePaneKeys::SelectedObjectsKey),
            m_interactiveTreeView->selectedObjects());
    updateSheetView();
}

void EditContentView::updateSheetView()
{
    if (!m_editSheetView)
        return;
    const QVariantList selected =
        m_interactiveTreeView ? m_interactiveTreeView->selectedObjects() : QVariantList();
    // The sheet edits one record at a time. With no selection, or with three people selected, this
    // is null and the identifier below is empty as well, so the sheet is rebuilt with neither a
    // record nor an ID.
    auto *object = selected.size() == 1 ? kvcObjectAs<ManagedObject>(selected.first()) : nullptr;
    // A person known only on FamilySearch is no record: the sheet shows its actions by its ID.
    if (!object) {
        m_editSheetView->rebuildWithRootIdentifier(selectedFamilySearchIdentifier());
        return;
    }
    // A record that has been deleted but is still selected is replaced by null, so the sheet does
    // not build blocks on it.
    m_editSheetView->rebuildWithRootObject(object->isAlive() ? object : nullptr);
}

void EditContentView::startContextObserving()
{
    // The stored connection doubles as a flag: appearing twice in a row does not connect twice,
    // which would handle each change two times.
    if (m_contextConnection || !m_interactiveTreeView)
        return;
    if (ManagedObjectContext *context = m_interactiveTreeView->context())
        m_contextConnection = connect(context, &ManagedObjectContext::objectsDidChange, this,
            [this](const ObjectsChange &change) { contextDidChange(change); });
}

void EditContentView::stopContextObserving()
{
    if (m_contextConnection)
        disconnect(m_contextConnection);
    m_contextConnection = {};
}

// Acts only while the tree has no root, as when the first person is added to an empty document.
// Once there is a root, changes in the context leave the selection alone.
void EditContentView::contextDidChange(const ObjectsChange &change)
{
    if (!selectedObjects().isEmpty() || !m_interactiveTreePane)
        return;
    bool insertedPerson = false;
    for (ManagedObject *object : change.inserted) {
        // One living person is enough. An object inserted and already deleted again by the time of
        // the notice does not count.
        if (dynamic_cast<Person *>(object) && object->isAlive()) {
            insertedPerson = true;
            break;
        }
    }
    if (!insertedPerson)
        return;
    if (const std::optional<QVariantList> initial =
            m_interactiveTreePane->objectsToSelectInitiallyForSegmentedInspectorView(
                segmentedInspectorView());
        initial && !initial->isEmpty())
        selectObjects(*initial);
    // Needed even when the pane proposes nothing: the placeholder's message depends on the number
    // of people, and going from 0 to 1 can change it.
    updateSheetView();
}

void EditContentView::teardown()
{
    if (m_tornDownTab)
        return;
    // Set before anything is released, so that a nested call returns at once and addSubviews() can
    // no longer make a sheet.
    m_tornDownTab = true;
    SegmentedInspectorContentView::teardown();
    stopContextObserving();
    m_interactiveTreePane = nullptr;
    // Removed before the tree pointer is dropped, so a later selection change no longer calls into
    // this tab.
    if (m_selectionObservation)
        KeyValueCoding::removeObserver(m_selectionObservation);
    m_selectionObservation = 0;
    m_interactiveTreeView = nullptr;
    if (EditSheetView *sheet = m_editSheetView) {
        // The member is cleared first, so a layout or selection update that arrives during the
        // sheet's teardown finds no sheet and returns. The user info is cleared because it holds a
        // pointer to this tab. The sheet itself is deleted later, from the event loop, so code of
        // the sheet that is still running can finish.
        m_editSheetView = nullptr;
        sheet->setUserInfo(QVariant());
        sheet->teardown();
        sheet->deleteLater();
    }
}

QStringList EditContentView::contentSubViewClassNamesForEditSheetView(
    EditSheetView *, ManagedObject *rootObject)
{
    // With an ID selected but no record there is nothing to edit, so the action buttons are the
    // only block. Without an ID, a null root falls through to the empty list.
    if (!rootObject && !selectedFamilySearchIdentifier().isEmpty())
        return {QStringLiteral("InteractiveTreePane_SectionedPersonListView_EditContentView_"
                               "FamilySearchPersonTopButtonsContentView")};
    return contentSubViewClassNamesForRootObject(rootObject);
}

// Gives the ID only when exactly one item is selected and it is a string. Two selected IDs, or one
// selected record, give an empty string.
QString EditContentView::selectedFamilySearchIdentifier() const
{
    const QVariantList selected =
        m_interactiveTreeView ? m_interactiveTreeView->selectedObjects() : QVariantList();
    return selected.size() == 1 && selected.first().typeId() == QMetaType::QString
        ? selected.first().toString()
        : QString();
}

bool EditContentView::isEditSheetViewInReadOnlyMode(EditSheetView *)
{
    // The pane decides while it is there, then the tree. With neither, as after teardown(), the
    // answer is read-only.
    if (m_interactiveTreePane)
        return m_interactiveTreePane->isInReadOnlyMode();
    return !m_interactiveTreeView || m_interactiveTreeView->isInReadOnlyMode();
}

QWidget *EditContentView::placeholderViewForNoRootObject()
{
    // The size is only a starting value, as the placeholder lays out its message again on each
    // resize. It is made without a Qt parent, so the caller has to place it and take it over.
    return new PlaceholderView(QRect(0, 0, 200, 200), this);
}

void EditContentView::editSheetViewRequestsEditForObject(EditSheetView *, ManagedObject *object)
{
    // The editor opens through the pane's container controller, so after teardown(), when the pane
    // is null, the request is ignored.
    if (m_interactiveTreePane && object)
        ObjectEditDescriptions::showEditorOfObject(
            m_interactiveTreePane->pathPaneContainerController(), object, true);
}

void EditContentView::editSheetViewRequestsSelectionOfObjct(EditSheetView *, ManagedObject *)
{
    // Walking to another record belongs to the tree, not to this narrow editor.
    QApplication::beep();
}

// The placeholder

PlaceholderView::InteractiveTreePane_SectionedPersonListView_EditContentView_NoRootObjectPlaceholderView(
    const QRect &frame, EditContentView *editContentView)
    : m_editContentView(editContentView)
{
    setObjectName(QStringLiteral("noRootObjectPlaceholderView"));
    setGeometry(frame);
    InteractiveTreeView *tree = editContentView ? editContentView->interactiveTreeView() : nullptr;
    ManagedObjectContext *context = tree ? tree->context() : nullptr;
    // State 1 asks the user to select a person, which makes sense only if nothing is selected and
    // there is at least one person. An empty document, or two selected people, gives state 0 and
    // no message. The state is worked out once, here, so a new situation needs a new placeholder.
    m_state =
        tree && tree->selectedObjects().isEmpty() && context && context->personCountInContext() >= 1 ? 1 : 0;
    updateViewsForState();
}

void PlaceholderView::updateViewsForState()
{
    // The label is made only for state 1 and at most once; in state 0 the widget stays blank.
    if (m_state == 1 && !m_stateMessageTextField) {
        m_stateMessageTextField = new QLabel(text("_InteractiveTreePane_SectionedPersonListView_"
                                                  "EditContentView_NoRootObjectPlaceholderView_State_"
                                                  "SelectPersonToEditMessage"),
            this);
        m_stateMessageTextField->setObjectName(QStringLiteral("stateMessageTextField"));
        m_stateMessageTextField->setAlignment(Qt::AlignCenter);
        // With wrapping on, heightForWidth() gives the height the message needs at a given width,
        // which frameDidChange() relies on.
        m_stateMessageTextField->setWordWrap(true);
        m_stateMessageTextField->setTextInteractionFlags(Qt::NoTextInteraction);
        QPalette palette = m_stateMessageTextField->palette();
        QColor colour = palette.color(QPalette::WindowText);
        // Half transparency on the palette's own text colour keeps the message subdued in light
        // and dark themes alike.
        colour.setAlphaF(0.5);
        palette.setColor(QPalette::WindowText, colour);
        m_stateMessageTextField->setPalette(palette);
        m_stateMessageTextField->show();
    }
    frameDidChange();
}

void PlaceholderView::frameDidChange()
{
    if (!m_stateMessageTextField)
        return;
    // Leaves 10 pixels on each side and centres the message. In a widget of 300 by 500 whose text
    // needs a height of 40, the label is 280 wide and sits at 10, 230. Below a width of 20 the
    // label's width stays at 0 instead of going negative, and its height is capped at 400.
    const int width = std::max(0, this->width() - 20);
    const int height = std::min(400, m_stateMessageTextField->heightForWidth(width));
    m_stateMessageTextField->setGeometry(
        (this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void PlaceholderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The label is in no layout, so it has to be placed again by hand after each resize.
    frameDidChange();
}
