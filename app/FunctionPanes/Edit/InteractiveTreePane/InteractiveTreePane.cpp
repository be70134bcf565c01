/*
 * Runs the interactive family tree pane: a 3D tree beside a list with an inspector, a bottom
 * button bar and the popovers opened from it. Settings go through one table from the stored
 * preferences to the tree's viewer or its builder. New roots from clicks, the list, Handoff or the
 * history meet in updateForChangedRootObjectOfInteractiveTree(), which also records the step for
 * Back. Root, zoom and camera are kept in the pane's description, so a later visit can restore
 * them. Observers are set once the pane has been added and are dropped on removal or teardown.
 */
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"

#include "app/Lists/SectionedListSubViewController.h"
#include "app/MainWindow/TouchBar.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/DeleteQuestion.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"
#include "app/Controls/NumericSlider.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane_InteractiveTreeView.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane_SectionedPersonListView.h"
#include "app/FunctionPanes/Edit/PersonContext/PlausibilityWidget.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"
#include "app/MainWindow/WindowDocumentController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewBaseInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Nib.h"
#include "platform/Widgets/NibCache.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScopedValueRollback>

#include <algorithm>

// Makes the callback type known to Qt's metatype system, since the person picker's user data
// carries it inside a QVariant from interactiveTreeViewRequestsExistingPersonForAdd() to
// addExistingPersonWidgetDidCommit().
Q_DECLARE_METATYPE(InteractiveTreeViewDelegate::ExistingPersonReturn)

KW_REGISTER_FUNCTION_PANE(InteractiveTreePane)

namespace {

using namespace InteractiveTreePaneKeys;

// The side list is 400 points wide at offset 0 and may be dragged to between 300 and 600.
constexpr qint64 listStandardWidth = 400;
// The offset is added to the divider's position, so a negative one moves the divider left and
// widens the list: -200 gives 400 + 200 = 600 points, and 100 gives 400 - 100 = 300.
constexpr qint64 listMinimumOffset = -200;
constexpr qint64 listMaximumOffset = 100;
constexpr char splitterOffsetKey[] = "offset";
constexpr char selectedPersonKey[] = "userInfo";
constexpr char pickerTargetKey[] = "target";
constexpr char pickerActionKey[] = "action";
// The zoom slider moves in hundredths.
constexpr double sliderSteps = 100.0;

QString text(const char *key)
{
    return L(TextTable, key);
}

// Tells whether an object can become the root by a double click or Return: a local person or a
// non-empty string, which stands for a FamilySearch identifier. An invalid variant, as value(0) of
// an empty selection gives, passes neither test.
bool isPersonOrIdentifier(const QVariant &object)
{
    return kvcObjectAs<Person>(object)
        || (object.typeId() == QMetaType::QString && !object.toString().isEmpty());
}

bool isAliveObject(const QVariant &object)
{
    auto *managed = kvcObjectAs<ManagedObject>(object);
    return managed && managed->isAlive();
}

} // namespace

// One row of the settings table: the preference key, its default, how the stored value is read,
// and where it goes. A row sets at most one of toViewer and toBuilder; a row with neither is just
// stored and is read by the pane itself.
struct InteractiveTreePane::Setting
{
    // Picks the branch in converted(). Float narrows to single precision, Integer gives a 64-bit
    // value and IntValue a plain int, while Reciprocal turns a speed into its inverse.
    enum Kind { Float, Integer, IntValue, Boolean, Reciprocal };
    const char *key;
    QVariant defaultValue;
    Kind kind;
    std::function<void(InteractiveTreeView3DViewer *, const QVariant &)> toViewer;
    std::function<void(InteractiveTreeViewTreeBuilder *, const QVariant &)> toBuilder;
};

namespace {

using Setting = InteractiveTreePane::Setting;

// Wraps a setter of the viewer so that the table can hold setters with different parameter types
// under one signature. The variant is converted to the setter's own type with const and reference
// removed, so a 64-bit 1 would reach a bool parameter as true. The caller must pass a viewer that
// is not null.
template<class Value>
std::function<void(InteractiveTreeView3DViewer *, const QVariant &)> viewer(
    void (InteractiveTreeView3DViewer::*setter)(Value))
{
    return [setter](InteractiveTreeView3DViewer *v, const QVariant &value) {
        (v->*setter)(value.value<std::decay_t<Value>>());
    };
}

template<class Value>
std::function<void(InteractiveTreeViewTreeBuilder *, const QVariant &)> builder(
    void (InteractiveTreeViewTreeBuilder::*setter)(Value))
{
    return [setter](InteractiveTreeViewTreeBuilder *b, const QVariant &value) {
        (b->*setter)(value.value<std::decay_t<Value>>());
    };
}

// Every setting but the last goes to the tree, in this order, when the pane starts.
const QList<Setting> &settings()
{
    using V = InteractiveTreeView3DViewer;
    using B = InteractiveTreeViewTreeBuilder;
    // Built on the first call and shared afterwards. The keys must be unique, as settingForKey()
    // returns the first match. setZoom needs the cast because it is overloaded and the template
    // could not pick one by itself. A default of QVariant() reads as false through the Boolean
    // kind.
    static const QList<Setting> table {
        {"zoom", double(V::defaultZoom()), Setting::Float,
            viewer<float>(static_cast<void (V::*)(float)>(&V::setZoom)), nullptr},
        {"cameraMode", 1, Setting::Integer, viewer(&V::setCameraMode), nullptr},
        {"personColoringMode", 0, Setting::Integer, nullptr, builder(&B::setPersonColoringMode)},
        {"highlightLivingPersons", QVariant(), Setting::Boolean, nullptr,
            builder(&B::setHighlightLivingPersons)},
        {"personStyle", false, Setting::Integer, viewer(&V::setPersonStyle), nullptr},
        {"displayBirthDate", true, Setting::Integer, viewer(&V::setDisplayBirthDate), nullptr},
        {"displayDeathDate", false, Setting::Integer, viewer(&V::setDisplayDeathDate), nullptr},
        {"displayKinships", false, Setting::Integer, viewer(&V::setDisplayKinships), nullptr},
        {"displayLabels", false, Setting::Boolean, viewer(&V::setDisplayLabels), nullptr},
        {"displayNotesIcon", QVariant(), Setting::Boolean, viewer(&V::setDisplayNotesIcon), nullptr},
        {"ordinancesMode", 1, Setting::IntValue, viewer(&V::setOrdinancesMode), nullptr},
        {"displayMediaIcon", QVariant(), Setting::Boolean, viewer(&V::setDisplayMediaIcon), nullptr},
        {"displayPersonImages", true, Setting::Integer, viewer(&V::setDisplayPersonImages), nullptr},
        {"lightingMode", 0, Setting::Integer, viewer(&V::setLightingMode), nullptr},
        {"enlargeNameBadgesOnMouseOver", true, Setting::Boolean, viewer(&V::setEnlargeNameBadgesOnMouseOver),
            nullptr},
        {"shadowsEnabled", true, Setting::Boolean, viewer(&V::setShadowsEnabled), nullptr},
        {"widthFactorForPersons", 1.0, Setting::Float, viewer(&V::setWidthFactorForPersons), nullptr},
        {"parentsChildsSpacingFactor", 1.0, Setting::Float, viewer(&V::setParentsChildsSpacingFactor),
            nullptr},
        {"partnersSpacingFactor", 1.0, Setting::Float, viewer(&V::setPartnersSpacingFactor), nullptr},
        {"animationSpeed", 1.0, Setting::Reciprocal, viewer(&V::setAnimationSpeedFactor), nullptr},
        {"maximumAncestorsLevel", 4, Setting::Integer, nullptr, builder(&B::setMaximumAncestorsLevel)},
        {"maximumDescendantsLevel", 4, Setting::Integer, nullptr, builder(&B::setMaximumDescendantsLevel)},
        {"brothersAndSistersMaximumLevel", 3, Setting::Integer, nullptr,
            builder(&B::setBrothersAndSistersMaximumLevel)},
        {"ancestorMinificationStartLevel", 3, Setting::Integer, nullptr,
            builder(&B::setAncestorMinificationStartLevel)},
        {"descendantsMinificationStartLevel", 2, Setting::Integer, nullptr,
            builder(&B::setDescendantsMinificationStartLevel)},
        {"minificationFactorOfBrothersAndSistersOfRootPerson", 1.0, Setting::Float, nullptr,
            builder(&B::setMinificationFactorOfBrothersAndSistersOfRootPerson)},
        {"minificationFactorOfOtherBrothersAndSisters", 1.0, Setting::Float, nullptr,
            builder(&B::setMinificationFactorOfOtherBrothersAndSisters)},
        {"adjustAncestorsPositionsForBetterSpaceUsage", false, Setting::Boolean, nullptr,
            builder(&B::setAdjustAncestorsPositionsForBetterSpaceUsage)},
        {"traverseFurtherPersonsForDuplicatePersons", false, Setting::Boolean, nullptr,
            builder(&B::setTraverseFurtherPersonsForDuplicatePersons)},
        {"generationBandMode", 2, Setting::Integer, viewer(&V::setGenerationBandMode), nullptr},
        {"childSortingMode", 2, Setting::Integer, nullptr, builder(&B::setChildSortingMode)},
        {"extendTreeFromFamilySearch", true, Setting::Integer, nullptr,
            builder(&B::setExtendTreeFromFamilySearch)},
        {AutomaticallySelectInsertedObjectsKey, true, Setting::Boolean, nullptr, nullptr},
    };
    return table;
}

// The stored value as the setting's kind reads it (a missing value reads as NO or 0).
QVariant converted(const Setting &setting, const QVariant &value)
{
    // An animationSpeed of 2 becomes a factor of 0.5, and a speed of 0.5 becomes 2. Under Integer
    // a default of false becomes 0 and true becomes 1, so such rows may use either spelling.
    switch (setting.kind) {
    case Setting::Float:
        return double(value.toFloat());
    case Setting::Integer:
        return value.toLongLong();
    case Setting::IntValue:
        return value.toInt();
    case Setting::Boolean:
        return value.toBool();
    case Setting::Reciprocal:
        return 1.0 / value.toDouble();
    }
    return value;
}

} // namespace

// Finds a table row by a linear search over the keys. Null means that the key is not one of the
// tree's settings; defaultValueForKey() then asks the base class.
const InteractiveTreePane::Setting *InteractiveTreePane::settingForKey(const QString &key)
{
    for (const Setting &setting : settings()) {
        if (key == QLatin1String(setting.key))
            return &setting;
    }
    return nullptr;
}

InteractiveTreePane::InteractiveTreePane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
}

InteractiveTreePane::~InteractiveTreePane()
{
    // During destruction this call reaches the teardown() of this class, not that of a subclass.
    // If the pane was torn down before, the list of observations is already empty and the guarded
    // pointers to the bar's buttons read as null, so deleting them again does nothing.
    teardown();
}

// Class operations.

QString InteractiveTreePane::displayNameWithDescription(const FunctionPaneDescription &description)
{
    // The root comes from the description, not from a live pane, so a name can be made without
    // one. A FamilySearch identifier is no person and leaves the plain pane name.
    QString name = text("_InteractiveTreePaneName");
    if (auto *person =
            kvcObjectAs<Person>(description.localFunctionPaneAttribute(QLatin1String(RootObjectKey)));
        person && person->isAlive() && !person->fullName().isEmpty())
        name += QLatin1Char(' ') + person->fullName();
    return name;
}

QImage InteractiveTreePane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("InteractiveTreeMaskIcon"));
}

QString InteractiveTreePane::handoffFunctionPaneIdentifier()
{
    return QString::fromLatin1(PaneName);
}

bool InteractiveTreePane::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument)
{
    // Accepts a Handoff only when the document holds a person with the transmitted identifier; a
    // missing document or context means no.
    ManagedObjectContext *context = inDocument ? inDocument->managedObjectContext() : nullptr;
    return context
        && context->objectForUniqueID(
            userInfo.value(QLatin1String(HandoffPersonIDKey)).toString(), QStringLiteral("Person"));
}

// Builds a menu from the actions and calls itself for their sub-actions. An empty list gives null,
// which is how a leaf is told from a submenu below and how the caller learns that there is nothing
// to show. The parent owns the menu, and a submenu belongs to the menu above it.
QMenu *InteractiveTreePane::menuFromInfoActions(
    const QList<InteractiveTreeViewInfoAction> &actions, QWidget *parent)
{
    if (actions.isEmpty())
        return nullptr;
    auto *menu = new QMenu(parent);
    for (const InteractiveTreeViewInfoAction &action : actions) {
        if (action.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction *item = menu->addAction(action.title());
        item->setData(action.userInfo());
        item->setObjectName(action.identifier());
        if (!action.iconName().isEmpty())
            item->setIcon(QIcon(QPixmap::fromImage(action.platformIcon())));
        if (QMenu *submenu = menuFromInfoActions(action.subActions(), menu)) {
            item->setMenu(submenu);
            continue;
        }
        // The connection's context is the action's target where it has one, so deleting the target
        // also removes the connection and a late click cannot call into it. Without a target the
        // menu item itself serves. The lambda keeps its own copy of the action, as the list may be
        // gone by the time of the click.
        QObject *context = action.target() ? action.target() : static_cast<QObject *>(item);
        QObject::connect(item, &QAction::triggered, context, [action] { action.perform(); });
    }
    return menu;
}

// Parts of the pane.

InteractiveTreeView *InteractiveTreePane::interactiveTreeView() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    auto *part = container
        ? qobject_cast<InteractiveTreePane_InteractiveTreeView *>(
            container->functionPaneSubViewControllerWithName(QLatin1String(TreeSubViewControllerName)))
        : nullptr;
    return part ? part->interactiveTreeView() : nullptr;
}

BaseFunctionPaneContainerSubViewController *InteractiveTreePane::sectionedPersonListView() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container
        ? container->functionPaneSubViewControllerWithName(QLatin1String(ListSubViewControllerName))
        : nullptr;
}

SegmentedInspectorView *InteractiveTreePane::segmentedInspectorView() const
{
    BaseFunctionPaneContainerSubViewController *list = sectionedPersonListView();
    // There are two ways to the inspector: a sectioned list controller hands it out, while for
    // another kind of controller it is searched for among the widgets of its content view. Null
    // means no list or no inspector in it, and callers then work on the tree directly or do
    // nothing.
    if (auto *sectioned = qobject_cast<SectionedListSubViewController *>(list))
        return sectioned->segmentedInspectorView();
    QWidget *view = list ? list->contentView() : nullptr;
    return view ? view->findChild<SegmentedInspectorView *>() : nullptr;
}

FamilySearchCoordinator *InteractiveTreePane::familySearchCoordinator() const
{
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    return document ? document->familySearchCoordinator() : nullptr;
}

bool InteractiveTreePane::showFamilySearchInformation() const
{
    FamilySearchCoordinator *coordinator = familySearchCoordinator();
    return coordinator && coordinator->isLoggedIn();
}

bool InteractiveTreePane::manuallyCreateContentView()
{
    auto *view = new FunctionPaneContainerView;
    view->resize(600, 400);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

QString InteractiveTreePane::nibName() const
{
    return QString::fromLatin1(PaneName);
}

void InteractiveTreePane::nibDidLoad()
{
    BaseFunctionPaneController::nibDidLoad();
    // The content is made in code; the interface file holds the three option views, whose controls
    // change the settings on this pane.
    if (m_optionViews)
        return;
    // A missing file is tolerated: without it the option views stay unset, and
    // populateBottomButtonBar() leaves out the buttons of views it does not find.
    if (const std::shared_ptr<const Nib> nib = NibCache::nibNamed(nibName(), NibCache::QuietlyMissingFile)) {
        // No wake-up for this pane: it is still loading its content, which the wake-up would load anew.
        m_optionViews = nib->instantiate(this, nullptr, Nib::DeferAwakeFromNib);
        if (m_optionViews) {
            m_optionViews->hide();
            ApplicationTexts::localizeInterfaceTexts(m_optionViews, QLatin1String(TextTable));
            bindInterface(m_optionViews);
        }
    }
}

QStringList InteractiveTreePane::subViewControllerClassNames() const
{
    return {QString::fromLatin1(TreeSubViewControllerName), QString::fromLatin1(ListSubViewControllerName)};
}

QString InteractiveTreePane::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return QString::fromLatin1(TreeSubViewControllerName);
}

// Layout.

bool InteractiveTreePane::isListVisible() const
{
    // A list that is present but hidden counts as not visible. rectOfSubViewController() and
    // subViewControllerSplittersForBounds() both ask here, so that the tree's width and the
    // divider agree.
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container && sectionedPersonListView()
        && !container->isSubViewControllerHidden(QLatin1String(ListSubViewControllerName));
}

qint64 InteractiveTreePane::listSplitterPosition(const QRectF &bounds) const
{
    // The divider's distance from the left edge is the width less the list's standard 400 points
    // plus the dragged offset. At a width of 1000 and an offset of -50 it is 550. Without a
    // divider the offset counts as 0. positionOfSplitter() does the same sum, and the two must
    // stay equal or the panes and the divider part ways.
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    FunctionPaneContainerViewSplitterView *splitter =
        container ? container->splitterForIdentifier(QLatin1String(ListSplitterIdentifier)) : nullptr;
    const qint64 offset =
        splitter ? splitter->userInfo().toMap().value(QLatin1String(splitterOffsetKey)).toLongLong() : 0;
    return qint64(bounds.width()) - listStandardWidth + offset;
}

QRectF InteractiveTreePane::rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
    const QRectF &forBounds, FunctionPaneContainerView *)
{
    if (!controller)
        return QRectF();
    const QString name = QString::fromLatin1(controller->metaObject()->className());
    const bool listVisible = isListVisible();
    const qreal x = forBounds.x(), y = forBounds.y(), w = forBounds.width(), h = forBounds.height();
    if (name == QLatin1String(TreeSubViewControllerName))
        return listVisible ? QRectF(x, y, listSplitterPosition(forBounds), h) : forBounds;
    if (name == QLatin1String(ListSubViewControllerName)) {
        // The list begins one point after the divider: at a width of 1000 and a position of 600
        // the tree covers 0 to 600, and the list starts at 601 with 399 points.
        if (listVisible) {
            const qint64 position = listSplitterPosition(forBounds);
            return QRectF(position + 1, y, w - position - 1, h);
        }
        // A hidden list is parked just past the right edge at its present width, so it is out of
        // sight without being squeezed to nothing.
        QWidget *view = controller->contentView();
        return QRectF(x + w, y, view ? view->width() : 0, h);
    }
    return QRectF();
}

QList<FunctionPaneContainerViewSplitterView *> InteractiveTreePane::subViewControllerSplittersForBounds(
    const QRectF &)
{
    if (!isListVisible())
        return {};
    auto *splitter = new FunctionPaneContainerViewSplitterView(
        QLatin1String(ListSplitterIdentifier), FunctionPaneContainerViewSplitterView::Vertical, this);
    splitter->setAttachedSubViewControllerForVisualization(sectionedPersonListView());
    splitter->setAttachedSubViewControllerRectEdgeForVisualization(
        FunctionPaneContainerViewSplitterView::MinXEdge);
    return {splitter};
}

qint64 InteractiveTreePane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *,
    qint64 *, const QRectF &inBounds, FunctionPaneContainerView *)
{
    // The answer is -1 for a divider this pane does not know. The two pointer parameters are left
    // unwritten; the drag range is kept by splitterHasBeenDraggedByDelta().
    if (!splitter || splitter->identifier() != QLatin1String(ListSplitterIdentifier))
        return -1;
    const qint64 offset = splitter->userInfo().toMap().value(QLatin1String(splitterOffsetKey)).toLongLong();
    return qint64(inBounds.width()) - listStandardWidth + offset;
}

void InteractiveTreePane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &)
{
    if (!splitter)
        return;
    // The divider itself stores the offset in its user info, where both position methods read it.
    // The range is applied after the addition: at an offset of 50 a drag of 80 gives 130, cut to
    // 100, and the surplus is forgotten.
    qint64 offset = splitter->userInfo().toMap().value(QLatin1String(splitterOffsetKey)).toLongLong() + delta;
    if (splitter->identifier() == QLatin1String(ListSplitterIdentifier))
        offset = std::clamp(offset, listMinimumOffset, listMaximumOffset);
    // Replaces the whole user info, so the offset has to stay its only entry, or other entries are
    // lost with the next drag.
    splitter->setUserInfo(QVariantMap {{QLatin1String(splitterOffsetKey), offset}});
}

// The bottom bar.

void InteractiveTreePane::populateBottomButtonBar(ButtonBar *bar)
{
    // On a repeated call the slider and the buttons made here are reused, while the two zoom
    // images are made anew and listed for teardown().
    BaseFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    // The further views open the centre group, before the tree's own buttons.
    addFurtherViewsButtonToBottomButtonBar(bar);
    const auto image = [](const char *name) {
        return BRDrawing_ImagesHelper::imageNamed(QLatin1String(name));
    };
    const auto imageView = [&](const char *name) {
        auto *label = new QLabel;
        label->setFixedSize(16, 16);
        label->setPixmap(
            QPixmap::fromImage(image(name).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        m_barImageViews.append(label);
        return label;
    };
    bar->addView(imageView("ZoomSmallerIcon"), false, ButtonBar::PositionLeft);
    if (!m_zoomSlider) {
        m_zoomSlider = new NSBeginEndSlider(Qt::Horizontal);
        m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
        m_zoomSlider->setFixedSize(100, 32);
        m_zoomSlider->setRange(int(InteractiveTreeView3DViewer::minimumZoom() * sliderSteps),
            int(InteractiveTreeView3DViewer::maximumZoom() * sliderSteps));
        connect(m_zoomSlider, &QSlider::valueChanged, this, [this] { zoomSliderChanged(m_zoomSlider); });
    }
    {
        // The blocker keeps setValue() from reporting valueChanged, which would write a zoom
        // rounded to hundredths back into the setting: 1.234 is shown as 123 and would return as
        // 1.23.
        const QSignalBlocker quiet(m_zoomSlider);
        m_zoomSlider->setValue(int(std::round(valueForKey(QStringLiteral("zoom")).toDouble() * sliderSteps)));
    }
    bar->addView(m_zoomSlider, false, ButtonBar::PositionLeft);
    bar->addView(imageView("ZoomLargerIcon"), false, ButtonBar::PositionLeft);

    // Makes a button on first use and returns the kept one afterwards, when the texts and the
    // action passed in are ignored. The button is taken by reference so that the new one lands in
    // the pane's member. The action is called with the sender, to which the popover is then
    // attached.
    const auto makeButton = [this](QPointer<ButtonBarButton> &button, const char *imageName,
                                const QString &label, const QString &toolTip, const char *objectName,
                                void (InteractiveTreePane::*action)(QWidget *)) {
        if (!button) {
            button = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QLatin1String(imageName)), label,
                toolTip, this, [this, action](QWidget *sender) { (this->*action)(sender); });
            button->setObjectName(QLatin1String(objectName));
        }
        return button.data();
    };
    // The neighbours' popovers, where they are there.
    if (ClassRegistry::isRegistered(QLatin1String(MiniTimelineWidgetClassName)))
        bar->addView(makeButton(m_showMiniTimelineWidgetButton, "OpenMiniTimelineButton",
                         L("EditPersonSheetPane", "_OpenMiniTimelineWidget"), QString(),
                         "showMiniTimelineWidgetButton", &InteractiveTreePane::openMiniTimelineWidget),
            true, ButtonBar::PositionCenter);
    if (ClassRegistry::isRegistered(QLatin1String(PlausibilityWidgetClassName)))
        bar->addView(makeButton(m_showPlausibilityWidgetButton, "OpenPlausibilityWidgetButton",
                         L("EditPersonSheetPane", "_OpenPlausibilityWidget"), QString(),
                         "showPlausibilityWidgetButton", &InteractiveTreePane::openPlausibilityWidget),
            true, ButtonBar::PositionCenter);
    if (MapKitWidgetKeys::isMapWidgetAvailable())
        bar->addView(
            makeButton(m_showMapWidgetButton, "OpenMapWidget", L("EditPersonSheetPane", "_OpenMapWidget"),
                QString(), "showMapWidgetButton", &InteractiveTreePane::openMapWidget),
            true, ButtonBar::PositionCenter);
    if (ButtonBarButton *familySearch = familySearchButton())
        bar->addView(familySearch, true, ButtonBar::PositionCenter);
    if (m_optionsView)
        bar->addView(makeButton(m_optionsButton, "PaneOptionsButton",
                         ApplicationTexts::mainTableText(
                             QStringLiteral("_BaseOptionsFunctionPaneController_OptionsButton")),
                         ApplicationTexts::mainTableText(
                             QStringLiteral("_BaseOptionsFunctionPaneController_OptionsButtonToolTip")),
                         "optionsButton", &InteractiveTreePane::openOptionsWidget),
            true, ButtonBar::PositionRight);
    if (m_generationsOptionsView)
        bar->addView(makeButton(m_generationsOptionsButton, "GenerationsOptionsButton",
                         text("_InteractiveTreePane_GenerationsOptions"), QString(),
                         "generationsOptionsButton", &InteractiveTreePane::openGenerationsOptionsWidget),
            true, ButtonBar::PositionRight);
    if (m_cameraOptionsView)
        bar->addView(makeButton(m_cameraOptionsButton, "CameraOptionsButton",
                         text("_InteractiveTreePane_CameraOptions"), QString(), "cameraOptionsButton",
                         &InteractiveTreePane::openCameraOptionsWidget),
            true, ButtonBar::PositionRight);
}

// Gives the person the bar's popovers are about: the first selected object, if it is a person
// whose record is alive. An empty selection or a FamilySearch identifier gives null, so null is
// passed on to the methods that open the popovers.
Person *InteractiveTreePane::personToUseForBottomBarButtons() const
{
    InteractiveTreeView *tree = interactiveTreeView();
    const QVariantList selected = tree ? tree->selectedObjects() : QVariantList();
    auto *person = selected.isEmpty() ? nullptr : kvcObjectAs<Person>(selected.first());
    return person && person->isAlive() ? person : nullptr;
}

Family *InteractiveTreePane::familyToUseForBottomBarButtons() const
{
    InteractiveTreeView *tree = interactiveTreeView();
    const QVariantList selected = tree ? tree->selectedObjects() : QVariantList();
    auto *person = selected.isEmpty() ? nullptr : kvcObjectAs<Person>(selected.first());
    return person && person->isAlive() ? person->representativeFamily() : nullptr;
}

void InteractiveTreePane::updateBottomButtonStates()
{
    InteractiveTreeView *tree = interactiveTreeView();
    const QVariantList selected = tree ? tree->selectedObjects() : QVariantList();
    // For an empty selection this is an invalid variant, which is neither a person nor an
    // identifier, so the buttons below are disabled. Buttons not made yet are skipped.
    const QVariant first = selected.value(0);
    const bool isPerson = kvcObjectAs<Person>(first) != nullptr;
    // The FamilySearch button also accepts a bare identifier, because familySearchButtonClicked()
    // can open the comparison without a local person; the other buttons need a person in the
    // document.
    if (m_familySearchButton)
        m_familySearchButton->setEnabled(isPersonOrIdentifier(first));
    if (ButtonBarPopUpButton *furtherViews = furtherViewsButton())
        furtherViews->setEnabled(isPerson);
    for (ButtonBarButton *button :
        {addToDoButtonBarButton(), changeLogButtonBarButton(), m_showMiniTimelineWidgetButton.data(),
            m_showPlausibilityWidgetButton.data(), m_showMapWidgetButton.data()}) {
        if (button)
            button->setEnabled(isPerson);
    }
    // The button glows while the person in focus or its families hold something implausible.
    if (m_showPlausibilityWidgetButton) {
        auto *person = kvcObjectAs<Person>(first);
        m_showPlausibilityWidgetButton->setGlows(person && person->isAlive()
            && PlausibilityWidget::hasAnyPlausibilityResultsForObjects(
                objectsForPlausibilityWidgetForPerson(person), managedObjectContext()));
    }
}

void InteractiveTreePane::zoomSliderChanged(NSBeginEndSlider *sender)
{
    // m_syncingZoom is true while zoomOfViewerDidChange() moves the slider, and that echo must not
    // be taken for a drag by the user.
    if (!sender || m_syncingZoom)
        return;
    const double value = sender->value() / sliderSteps;
    if (std::abs(value - valueForKey(QStringLiteral("zoom")).toDouble()) > 1e-6)
        setValueForKey(value, QStringLiteral("zoom"));
}

void InteractiveTreePane::zoomOfViewerDidChange()
{
    InteractiveTreeView *tree = interactiveTreeView();
    if (!tree || !m_zoomSlider)
        return;
    // The slider follows a zoom made in the tree (wheel, double click); the setting follows the slider.
    {
        const QScopedValueRollback<bool> syncing(m_syncingZoom, true);
        m_zoomSlider->setValue(int(std::round(tree->viewer()->zoom() * sliderSteps)));
    }
    // The Touch Bar's slider stays beside the bottom bar's.
    if (m_touchBar && m_touchBar->itemForIdentifier(QStringLiteral("zoomSlider")))
        m_touchBar->setSliderValue(QStringLiteral("zoomSlider"), m_zoomSlider->value());
    const double zoom = double(tree->viewer()->zoom());
    // The viewer works in single precision, where 1.2 is off by about 5e-8; a difference that
    // small must not count as a change, or the preference would be written for nothing.
    if (std::abs(zoom - valueForKey(QStringLiteral("zoom")).toDouble()) > 1e-4) {
        const QScopedValueRollback<bool> syncing(m_syncingZoom, true);
        setValueForKey(zoom, QStringLiteral("zoom"));
    }
}

// With keep, the popover is stored and reused; it stays bound to the view it was first made with,
// so keep may be passed for one view only, as openOptionsWidget() does. Without keep, a call wraps
// the view anew. The popover open before is closed first, even when there is no view to show, and
// without a sender the new one is attached to the pane's content.
void InteractiveTreePane::openOptionViewWidget(QWidget *view, QWidget *sender, bool keep)
{
    BaseFloatingWidget::closeCurrentTopmostWidget();
    if (!view)
        return;
    // The views wait hidden in the interface file's holder: shown at the size their layout wants.
    view->adjustSize();
    view->show();
    ExternalViewWidget *widget = nullptr;
    if (keep) {
        if (!m_optionsWidget)
            m_optionsWidget = new ExternalViewWidget(view, this, this);
        widget = m_optionsWidget;
    } else {
        widget = new ExternalViewWidget(view, this);
    }
    widget->showAttachedToView(sender ? sender : contentView(), QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
}

void InteractiveTreePane::openOptionsWidget(QWidget *sender)
{
    openOptionViewWidget(m_optionsView, sender, true);
}

void InteractiveTreePane::openCameraOptionsWidget(QWidget *sender)
{
    openOptionViewWidget(m_cameraOptionsView, sender, false);
}

void InteractiveTreePane::openGenerationsOptionsWidget(QWidget *sender)
{
    openOptionViewWidget(m_generationsOptionsView, sender, false);
}

void InteractiveTreePane::openMiniTimelineWidget(QWidget *sender)
{
    openMiniTimelineWidgetForPerson(personToUseForBottomBarButtons(), sender);
}

void InteractiveTreePane::openPlausibilityWidget(QWidget *sender)
{
    openPlausibilityWidgetForPerson(personToUseForBottomBarButtons(), sender, m_showPlausibilityWidgetButton);
}

void InteractiveTreePane::openMapWidget(QWidget *sender)
{
    openMapWidgetForPerson(personToUseForBottomBarButtons(), sender, this);
}

// FamilySearch.

ButtonBarButton *InteractiveTreePane::familySearchButton()
{
    // Null without a login keeps the button out of the bar. The button is made once and its state
    // is set from elsewhere: enabled by updateBottomButtonStates(), the glow by the status
    // controller, the loading indicator by the tree builder.
    if (!showFamilySearchInformation())
        return nullptr;
    if (!m_familySearchButton) {
        m_familySearchButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FamilySearchButton")),
                L("EditPersonSheetPane", "_FamilySearchButton"), QString(), this,
                [this](QWidget *sender) { familySearchButtonClicked(sender); });
        m_familySearchButton->setObjectName(QStringLiteral("familySearchButton"));
    }
    return m_familySearchButton;
}

void InteractiveTreePane::familySearchButtonClicked(QWidget *sender)
{
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // For a local person there is a status controller, and its popover opens. Otherwise the
    // selection may be a bare FamilySearch identifier, for which the comparison opens with no
    // local person. Other selections do nothing.
    if (m_familySearchPersonStatusController) {
        auto *widget =
            ClassRegistry::create<BaseFloatingWidget, FamilySearchPersonStatusController *, QWidget *>(
                QLatin1String(FamilySearchPersonStatusViewWidgetClassName),
                m_familySearchPersonStatusController.data(),
                contentView() ? contentView()->window() : nullptr);
        showPopoverAttachedToView(widget, sender);
        return;
    }
    InteractiveTreeView *tree = interactiveTreeView();
    const QVariant first = tree ? tree->selectedObjects().value(0) : QVariant();
    if (first.typeId() == QMetaType::QString && !first.toString().isEmpty())
        openCompareSheet(nullptr, first.toString());
}

void InteractiveTreePane::openCompareSheet(Person *localPerson, const QString &familySearchID)
{
    // The sheet is created by class name and opened through Qt's meta-object call, so this pane
    // depends on no header of it. In return the method's name and its QWidget pointer argument are
    // checked only at run time, and a rename there has to be repeated here. A null result opens
    // nothing.
    QObject *sheet = ClassRegistry::create<QObject, Person *, QString, FamilySearchCoordinator *, bool>(
        QLatin1String(FamilySearchPersonCompareViewSheetClassName), localPerson, familySearchID,
        familySearchCoordinator(), true);
    if (sheet)
        QMetaObject::invokeMethod(sheet, "openAsSheetModalForWindow",
            Q_ARG(QWidget *, contentView() ? contentView()->window() : nullptr));
}

void InteractiveTreePane::updateFamilySearchStateWithNewObject(const QVariant &object)
{
    auto *person = kvcObjectAs<Person>(object);
    if (m_familySearchPersonStatusController && person
        && m_familySearchPersonStatusController->person() == person)
        return;
    // The glow belonged to the person before; the new controller's state decides whether it comes
    // back.
    if (m_familySearchButton)
        m_familySearchButton->setGlows(false);
    FamilySearchCoordinator *coordinator = familySearchCoordinator();
    if (!coordinator || !coordinator->isLoggedIn())
        return;
    if (m_familySearchPersonStatusController)
        stopFamilySearch();
    if (!person)
        return;
    auto *controller = new FamilySearchPersonStatusController(person, coordinator);
    controller->start();
    adoptFamilySearchPersonStatusController(controller);
}

// Makes the given controller the pane's own: a different one before it is stopped, the pane
// becomes the parent and so deletes it with itself at the latest, and its states drive the
// button's glow. Null leaves the pane without a controller.
void InteractiveTreePane::adoptFamilySearchPersonStatusController(
    FamilySearchPersonStatusController *controller)
{
    if (m_familySearchPersonStatusController && m_familySearchPersonStatusController != controller)
        stopFamilySearch();
    m_familySearchPersonStatusController = controller;
    if (!controller)
        return;
    controller->setParent(this);
    connect(controller, &FamilySearchPersonStatusController::stateChanged, this, [this](int state) {
        // A state may arrive while no button exists, since the button is made only when the bar is
        // filled during a login.
        if (!m_familySearchButton || !m_familySearchPersonStatusController)
            return;
        m_familySearchButton->setGlows(
            familySearchButtonGlowsForState(m_familySearchPersonStatusController, state));
    });
}

void InteractiveTreePane::stopFamilySearch()
{
    stopFamilySearchPersonStatusController(m_familySearchPersonStatusController, this);
}

// Start, update and removal.

void InteractiveTreePane::observeTree()
{
    // Needs the tree to exist; otherwise it returns without observing. The observer handles go
    // into m_observations, from which paneWillBeRemoved() and teardown() take them out again, so a
    // new observer belongs in that list too.
    InteractiveTreeView *tree = interactiveTreeView();
    if (!tree)
        return;
    const auto selectionChanged = [this] {
        InteractiveTreeView *tree = interactiveTreeView();
        if (!tree)
            return;
        // A later visit restores the selection.
        functionPaneDescription().setLocalFunctionPaneAttribute(
            QLatin1String(SelectedObjectsKey), tree->selectedObjects());
        updateBottomButtonStates();
    };
    m_observations.append(tree->addObserver(QStringLiteral("selectedObjects"), this, selectionChanged));
    selectionChanged();
    const auto busyChanged = [this] {
        InteractiveTreeView *tree = interactiveTreeView();
        if (m_familySearchButton && tree && tree->builder())
            m_familySearchButton->setDisplayLoadingIndicator(
                tree->builder()->familySearchIntegrationIsBusy());
    };
    if (InteractiveTreeViewTreeBuilder *builder = tree->builder())
        m_observations.append(
            builder->addObserver(QStringLiteral("familySearchIntegrationIsBusy"), this, busyChanged));
    // Called once by hand, because an integration already under way does not report its start
    // again.
    busyChanged();
}

// Starts the pane once the container has placed it: observers, then settings, then a first root,
// then the zoom and camera of the last visit. Those two come late because the stored setting would
// overwrite the zoom and because the camera position counts from the root.
void InteractiveTreePane::pathPaneContainerControllerDidFinishAddingPane()
{
    countPaneUsage();
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    InteractiveTreeView *tree = interactiveTreeView();
    if (!tree)
        return;
    observeTree();
    // Every stored or standard setting into the tree, in the order of the table.
    for (const Setting &setting : settings()) {
        if (setting.toViewer || setting.toBuilder)
            preferenceValueForKeyHasBeenChanged(QLatin1String(setting.key));
    }
    // Registered after the settings loop, so that applying the stored zoom there does not come
    // back as a zoom made in the tree. The last visit's zoom, restored further down, is observed,
    // which brings the slider and the setting along.
    m_observations.append(
        tree->addObserver(QStringLiteral("viewer.zoom"), this, [this] { zoomOfViewerDidChange(); }));
    // Without the side list nothing else chooses the first root.
    if (!sectionedPersonListView()) {
        const std::optional<QVariantList> initial =
            objectsToSelectInitiallyForSegmentedInspectorView(nullptr);
        if (initial && !initial->isEmpty())
            updateForChangedRootObjectOfInteractiveTree(initial->first());
        const QVariantList selected =
            functionPaneDescription().localFunctionPaneAttribute(QLatin1String(SelectedObjectsKey)).toList();
        if (!selected.isEmpty())
            tree->setSelectedObjects(selected);
    }
    if (QWidget *responder = tree->viewer() ? tree->viewer()->viewForFirstResponder() : nullptr)
        responder->setFocus(Qt::OtherFocusReason);
    const QVariant zoom =
        functionPaneDescription().localFunctionPaneAttribute(QLatin1String(LastUsedZoomFactorKey));
    if (zoom.isValid())
        tree->viewer()->setZoom(zoom.toFloat());
    const QVariant camera =
        functionPaneDescription().localFunctionPaneAttribute(QLatin1String(LastUsedCameraKey));
    if (camera.isValid()) {
        // The camera is stored as a flat point holding x and z of the scene; y is not kept and
        // comes back as 0.
        const QPointF point = camera.toPointF();
        tree->viewer()->setCameraFocusPositionInSceneRelativeToRootObject(
            QVector3D(float(point.x()), 0, float(point.y())));
    }
    updateBottomButtonStates();
}

void InteractiveTreePane::didEndOrderInPaneAnimation()
{
    BaseFunctionPaneController::didEndOrderInPaneAnimation();
    if (InteractiveTreeView *tree = interactiveTreeView())
        tree->viewer()->updateTrackingAreas();
}

bool InteractiveTreePane::canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description)
{
    // A description can be shown without a new pane only if it names this very class and has a
    // usable root: an alive object or a non-empty FamilySearch identifier. A person deleted since
    // then fails isAliveObject().
    if (description.functionPaneName() != QString::fromLatin1(metaObject()->className()))
        return false;
    const QVariant root = description.localFunctionPaneAttribute(QLatin1String(RootObjectKey));
    return isAliveObject(root) || (root.typeId() == QMetaType::QString && !root.toString().isEmpty());
}

void InteractiveTreePane::updateWithFunctionPaneDescription(const FunctionPaneDescription &description)
{
    // The flag tells updateForChangedRootObjectOfInteractiveTree() not to take a history snapshot;
    // without it, going Back would itself add a step. It is reset on the last line, so an early
    // return added in between would leave it set.
    m_isCurrentlyUpdatingFunctionPaneDescription = true;
    BaseFunctionPaneController::updateWithFunctionPaneDescription(description);
    const QVariant root = description.localFunctionPaneAttribute(QLatin1String(RootObjectKey));
    if (root.isValid()) {
        if (SegmentedInspectorView *inspector = segmentedInspectorView())
            inspector->setSelectedObjects({root});
        else
            updateForChangedRootObjectOfInteractiveTree(root);
    }
    // A visit of the history brings back its zoom and camera as well.
    if (InteractiveTreeView *tree = interactiveTreeView()) {
        // Zoom and camera come after the root, because the camera position is relative to it.
        const QVariant zoom = description.localFunctionPaneAttribute(QLatin1String(LastUsedZoomFactorKey));
        if (zoom.isValid())
            tree->viewer()->setZoom(zoom.toFloat());
        const QVariant camera = description.localFunctionPaneAttribute(QLatin1String(LastUsedCameraKey));
        if (camera.isValid()) {
            const QPointF point = camera.toPointF();
            tree->viewer()->setCameraFocusPositionInSceneRelativeToRootObject(
                QVector3D(float(point.x()), 0, float(point.y())));
        }
    }
    m_isCurrentlyUpdatingFunctionPaneDescription = false;
}

void InteractiveTreePane::paneWillBeRemoved()
{
    // Zoom and camera are saved while the tree still exists, in the form
    // pathPaneContainerControllerDidFinishAddingPane() reads them. Without a viewer the standard
    // zoom and the root's own position, (0, 0), are stored.
    if (InteractiveTreeView *tree = interactiveTreeView()) {
        InteractiveTreeView3DViewer *viewer = tree->viewer();
        functionPaneDescription().setLocalFunctionPaneAttribute(QLatin1String(LastUsedZoomFactorKey),
            double(viewer ? viewer->zoom() : InteractiveTreeView3DViewer::defaultZoom()));
        const QVector3D camera =
            viewer ? viewer->cameraFocusPositionInSceneRelativeToRootObject() : QVector3D();
        functionPaneDescription().setLocalFunctionPaneAttribute(
            QLatin1String(LastUsedCameraKey), QPointF(camera.x(), camera.z()));
    }
    for (int observation : std::as_const(m_observations))
        KeyValueCoding::removeObserver(observation);
    // Emptied at once, since teardown() walks the same list and would remove the observers a
    // second time.
    m_observations.clear();
    stopFamilySearch();
    BaseFunctionPaneController::paneWillBeRemoved();
}

void InteractiveTreePane::teardown()
{
    BaseFunctionPaneController::teardown();
    teardownPersonAwarePane();
    for (int observation : std::as_const(m_observations))
        KeyValueCoding::removeObserver(observation);
    m_observations.clear();
    stopFamilySearch();
    teardownTouchBar();
    if (m_question)
        m_question->close();
    // The popover goes before the option views, as it was made around one of them.
    delete m_optionsWidget;
    delete m_optionViews;
    delete m_zoomSlider;
    for (QPointer<QWidget> &view : m_barImageViews)
        delete view;
    m_barImageViews.clear();
    delete m_optionsButton;
    delete m_cameraOptionsButton;
    delete m_generationsOptionsButton;
    delete m_familySearchButton;
    delete m_showMiniTimelineWidgetButton;
    delete m_showPlausibilityWidgetButton;
    delete m_showMapWidgetButton;
}

// Settings.

QVariant InteractiveTreePane::defaultValueForKey(const QString &key) const
{
    // The table's default takes precedence over the base class, even where it is an invalid
    // variant, as for highlightLivingPersons.
    if (const Setting *setting = settingForKey(key))
        return setting->defaultValue;
    return BaseFunctionPaneController::defaultValueForKey(key);
}

// Sends one changed setting to the part that uses it: the value is read back by key, converted by
// the row's kind and handed to the viewer or the builder. The start of the pane calls it for the
// table's rows as well. A key outside the table goes just to the base class, and so does a zoom
// that the tree reported itself. For an animationSpeed of 2 the viewer receives 0.5.
void InteractiveTreePane::preferenceValueForKeyHasBeenChanged(const QString &key)
{
    const Setting *setting = settingForKey(key);
    InteractiveTreeView *tree = interactiveTreeView();
    // A zoom that comes from the tree (a gesture, a camera move under way) is not sent back to it.
    const bool fromTree = m_syncingZoom && key == QLatin1String("zoom");
    if (setting && tree && !fromTree) {
        const QVariant value = converted(*setting, valueForKey(key));
        if (setting->toViewer && tree->viewer())
            setting->toViewer(tree->viewer(), value);
        if (setting->toBuilder && tree->builder())
            setting->toBuilder(tree->builder(), value);
    }
    BaseFunctionPaneController::preferenceValueForKeyHasBeenChanged(key);
}

// Re-rooting and selection.

void InteractiveTreePane::updateForChangedRootObjectOfInteractiveTree(const QVariant &object)
{
    InteractiveTreeView *tree = interactiveTreeView();
    if (!tree)
        return;
    const QVariant current = tree->rootObject();
    // Managed objects are compared by identity and identifiers by value; a person and an
    // identifier are never the same root. The early return also prevents a loop: the inspector's
    // selection set below can report back through segmentedInspectorViewDidSelectObjects(), and by
    // then the tree already has this root.
    const bool same = kvcIsObject(object) || kvcIsObject(current)
        ? kvcObject(object) == kvcObject(current) && kvcIsObject(object) == kvcIsObject(current)
        : object == current;
    if (same)
        return;
    const bool objectGiven =
        kvcObject(object) || (object.typeId() == QMetaType::QString && !object.toString().isEmpty());
    const bool currentGiven =
        kvcObject(current) || (current.typeId() == QMetaType::QString && !current.toString().isEmpty());
    // A step is recorded only when one given root replaces another: the first root of a new pane
    // and a change that itself comes from the history add none.
    if (objectGiven && currentGiven && !m_isCurrentlyUpdatingFunctionPaneDescription) {
        if (PathPaneContainerController *path = pathPaneContainerController()) {
            if (FunctionPaneDescriptionsContainer *container = path->functionPaneDescriptionContainer()) {
                // The step Back returns to keeps this visit's zoom and camera.
                InteractiveTreeView3DViewer *viewer = tree->viewer();
                const QVector3D camera = viewer->cameraFocusPositionInSceneRelativeToRootObject();
                functionPaneDescription().setLocalFunctionPaneAttribute(
                    QLatin1String(LastUsedZoomFactorKey), double(viewer->zoom()));
                functionPaneDescription().setLocalFunctionPaneAttribute(
                    QLatin1String(LastUsedCameraKey), QPointF(camera.x(), camera.z()));
                container->takeHistorySnapshotOfCurrentFunctionPaneDescriptions();
                // The two values were put in for the snapshot alone. Left in the present
                // description, they would attach the old root's zoom and camera to the new root.
                functionPaneDescription().localFunctionPaneAttributes().remove(
                    QLatin1String(LastUsedZoomFactorKey));
                functionPaneDescription().localFunctionPaneAttributes().remove(
                    QLatin1String(LastUsedCameraKey));
            }
        }
    }
    tree->setRootObject(object);
    tree->setSelectedObjects({object});
    if (SegmentedInspectorView *inspector = segmentedInspectorView())
        inspector->setSelectedObjects({object});
    // handoffUserInformation() reads the inspector's selection or the tree's root, so both have to
    // be set before the state is updated.
    if (WindowDocumentController *documents = WindowDocumentController::shared())
        documents->updateHandoffState();
    // Has to come before the name update, because displayNameWithDescription() takes the person's
    // name from this attribute.
    functionPaneDescription().setLocalFunctionPaneAttribute(QLatin1String(RootObjectKey), object);
    if (PathPaneContainerController *path = pathPaneContainerController())
        path->manualUpdateForDisplayNameChange();
    updateBottomButtonStates();
}

void InteractiveTreePane::bringEditToFrontAndMakeFirstResponder()
{
    SegmentedInspectorView *inspector = segmentedInspectorView();
    if (!inspector)
        return;
    if (inspector->segmentedInspectorContentViews().isEmpty())
        return;
    // The editor is taken to be the first content view. If the inspector's order changed, another
    // view would come to the front, and the cast further down would find no edit sheet to focus.
    SegmentedInspectorContentView *editor = inspector->segmentedInspectorContentViews().first();
    inspector->setSelectedSegmentedInspectorContentView(editor);
    // The keyboard leaves the tree for the editor's first field.
    if (QWidget *window = contentView() ? contentView()->window() : nullptr)
        if (QWidget *focus = window->focusWidget())
            focus->clearFocus();
    if (auto *edit = qobject_cast<InteractiveTreePane_SectionedPersonListView_EditContentView *>(editor))
        if (EditSheetView *sheet = edit->editSheetView())
            sheet->makeBestControlFirstResponder();
}

// Chooses the first root by preference: the description's root, then the document's start person,
// then any person. The optional returned here holds a list in every case; the list is empty when
// there is no context or no person, and the latter is also when
// shouldShowCreateFirstPersonOverlayViewInInteractiveTreeView() says yes.
std::optional<QVariantList> InteractiveTreePane::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *)
{
    ManagedObjectContext *context = managedObjectContext();
    QVariant candidate = functionPaneDescription().localFunctionPaneAttribute(QLatin1String(RootObjectKey));
    // A FamilySearch identifier does not survive a new pane: the start person takes its place.
    if (!isAliveObject(candidate)) {
        Person *start = context ? context->startPerson() : nullptr;
        candidate = start ? kvcVariant(start) : QVariant();
    }
    if (isAliveObject(candidate))
        return QVariantList {candidate};
    Person *any = context ? context->anyPersonInContext() : nullptr;
    return any ? QVariantList {kvcVariant(any)} : QVariantList();
}

void InteractiveTreePane::segmentedInspectorViewDidSelectObjects(
    SegmentedInspectorView *, const QVariantList &objects)
{
    // An empty selection is ignored, so clearing the list's selection leaves the tree on its root.
    // Of several objects the first one counts.
    if (!objects.isEmpty())
        updateForChangedRootObjectOfInteractiveTree(objects.first());
}

void InteractiveTreePane::segmentedInspectorViewDeleteSelectedObjects(
    SegmentedInspectorView *, const QVariantList &objects)
{
    if (auto *person = kvcObjectAs<Person>(objects.value(0)))
        deletePersonWithSafetyQuestion(person);
}

// Deleting.

void InteractiveTreePane::deletePersonWithSafetyQuestion(Person *person)
{
    // Nothing is asked for a missing person, a dead record or in read-only mode. The deletion
    // itself sits in the callback, so code after a call of this method must not assume that the
    // person is gone.
    if (!person || !person->isAlive() || isInReadOnlyMode())
        return;
    const QString message = Localization::format(
        L("EditPersonSheetPane", "_DeletePersonAlertMessage"), {person->fullNameWithBirthDateIfAvailable()});
    QWidget *window = contentView() ? contentView()->window() : nullptr;
    m_question =
        askBeforeDeleting(window, message, QString::fromLatin1(ApplicationKeys::SuppressDeletePersonAlertKey),
            [this, person] { deletePersonWithSafetyQuestionNow(person); });
}

void InteractiveTreePane::deletePersonWithSafetyQuestionNow(Person *person)
{
    ManagedObjectContext *context = managedObjectContext();
    // The conditions are tested again at the time of the answer, as the pane's state can change
    // while the question is open.
    if (context && person && person->isAlive() && !isInReadOnlyMode())
        context->removePerson(person, true);
}

// Handoff.

QVariantMap InteractiveTreePane::handoffUserInformation() const
{
    // The inspector's selection is preferred, and the tree's root is used where there is no
    // inspector. An identifier or a dead record gives an empty map, since the receiver looks for a
    // person by unique ID.
    QVariant first;
    if (SegmentedInspectorView *inspector = segmentedInspectorView())
        first = inspector->selectedObjects().value(0);
    else if (InteractiveTreeView *tree = interactiveTreeView())
        first = tree->rootObject();
    auto *person = kvcObjectAs<Person>(first);
    return person && person->isAlive() ? QVariantMap {{QLatin1String(HandoffPersonIDKey), person->uniqueID()}}
                                       : QVariantMap();
}

void InteractiveTreePane::updateWithHandoffUserInformation(const QVariantMap &userInfo)
{
    ManagedObjectContext *context = managedObjectContext();
    ManagedObject *person = context
        ? context->objectForUniqueID(
            userInfo.value(QLatin1String(HandoffPersonIDKey)).toString(), QStringLiteral("Person"))
        : nullptr;
    if (!person)
        return;
    if (SegmentedInspectorView *inspector = segmentedInspectorView())
        inspector->setSelectedObjects({kvcVariant(person)});
    else
        updateForChangedRootObjectOfInteractiveTree(kvcVariant(person));
}

// To-do and change log.

QList<ManagedObject *> InteractiveTreePane::objectsToAddToToDo() const
{
    // FamilySearch identifiers in the selection are no managed objects and are left out, so the
    // list can be shorter than the selection.
    QList<ManagedObject *> objects;
    if (InteractiveTreeView *tree = interactiveTreeView()) {
        for (const QVariant &object : tree->selectedObjects()) {
            if (auto *managed = kvcObjectAs<ManagedObject>(object))
                objects.append(managed);
        }
    }
    return objects;
}

ManagedObject *InteractiveTreePane::objectForChangeLog() const
{
    InteractiveTreeView *tree = interactiveTreeView();
    return tree ? kvcObjectAs<ManagedObject>(tree->selectedObjects().value(0)) : nullptr;
}

// The tree's delegate.

void InteractiveTreePane::interactiveTreeViewDidClickOnInfo(
    InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info, int clickCount, const QPointF &)
{
    if (!view || !info)
        return;
    // A single click on a node already selected alone does nothing, so it does not pull the
    // keyboard into the editor again. A third click falls through both branches.
    if (clickCount <= 1) {
        if (view->selectedInfos() != QList<InteractiveTreeViewBaseInfo *> {info}) {
            view->setSelectedInfos({info});
            bringEditToFrontAndMakeFirstResponder();
        }
    } else if (clickCount == 2) {
        if (isPersonOrIdentifier(info->objectForSelection()))
            updateForChangedRootObjectOfInteractiveTree(info->objectForSelection());
    }
}

void InteractiveTreePane::interactiveTreeViewDidRightClickOnInfo(
    InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info, int)
{
    if (!view || !info)
        return;
    QWidget *window = view->window();
    // A sheet on the window takes the clicks.
    for (QWidget *child : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible() && child->windowModality() == Qt::WindowModal)
            return;
    }
    InteractiveTreeView3DViewer *viewer = view->viewer();
    // The overlays are hidden before the menu is built and come back on both ways out: at once
    // when there are no actions, otherwise when the menu hides.
    viewer->forceHideOverlayViews();
    QMenu *menu = menuFromInfoActions(info->availableActions(), view);
    if (!menu) {
        viewer->reshowOverlayViews();
        return;
    }
    menu->setObjectName(QStringLiteral("interactiveTreeContextMenu"));
    // popup() returns while the menu is still open, so the menu has to outlive this method and
    // delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::aboutToHide, viewer, &InteractiveTreeView3DViewer::reshowOverlayViews);
    menu->popup(QCursor::pos());
}

void InteractiveTreePane::interactiveTreeViewDidPressReturnOnInfo(
    InteractiveTreeView *, InteractiveTreeViewBaseInfo *info)
{
    if (info && isPersonOrIdentifier(info->objectForSelection()))
        updateForChangedRootObjectOfInteractiveTree(info->objectForSelection());
}

void InteractiveTreePane::interactiveTreeViewDidClickOnFocusOnPersonInfo(
    InteractiveTreeView *, InteractiveTreeViewBaseInfo *info)
{
    if (info && info->objectForSelection().isValid())
        updateForChangedRootObjectOfInteractiveTree(info->objectForSelection());
}

void InteractiveTreePane::interactiveTreeViewDidForceTouchOnInfo(
    InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info, const QPointF &)
{
    interactiveTreeViewDidPressReturnOnInfo(view, info);
}

void InteractiveTreePane::interactiveTreeViewDidClickIntoEmptySpace(
    InteractiveTreeView *view, int clickCount, const QPointF &screenPoint)
{
    if (!view)
        return;
    if (clickCount <= 1) {
        view->setSelectedInfos({});
    } else if (clickCount == 2) {
        // Between the standard zoom and a close look at the place clicked.
        InteractiveTreeView3DViewer *viewer = view->viewer();
        // At the standard zoom or below, a double click goes to three quarters of the maximum;
        // above it, back to the standard. Were the maximum 4, the close look would be at 3.
        // Because of the <=, a tree zoomed far out goes close at once without a stop at the
        // standard zoom.
        const float zoom = viewer->zoom() <= InteractiveTreeView3DViewer::defaultZoom()
            ? 0.75f * InteractiveTreeView3DViewer::maximumZoom()
            : InteractiveTreeView3DViewer::defaultZoom();
        viewer->setZoom(zoom, true);
        viewer->setCameraFocusPositionFromScreenPoint(screenPoint, 0.75);
    }
}

void InteractiveTreePane::interactiveTreeViewDidRebuild(InteractiveTreeView *, bool)
{
    updateBottomButtonStates();
    updateTouchBarForChangedSelection();
}

void InteractiveTreePane::interactiveTreeViewDidShowNewlyUserCreatedInfo(
    InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info)
{
    // Here the one table row without a setter takes effect: with the automatic selection of
    // inserted objects switched off, the new node is left unselected and the keyboard stays where
    // it is.
    if (!view || !info || !valueForKey(QLatin1String(AutomaticallySelectInsertedObjectsKey)).toBool())
        return;
    view->setSelectedInfos({info});
    bringEditToFrontAndMakeFirstResponder();
}

void InteractiveTreePane::interactiveTreeViewDidNotShowNewlyUserCreatedObject(
    InteractiveTreeView *view, ManagedObject *object)
{
    if (!view || !object)
        return;
    view->setRootObject(kvcVariant(object));
    view->setSelectedObjects({kvcVariant(object)});
    bringEditToFrontAndMakeFirstResponder();
}

bool InteractiveTreePane::shouldShowCreateFirstPersonOverlayViewInInteractiveTreeView(InteractiveTreeView *)
{
    ManagedObjectContext *context = managedObjectContext();
    return context && !context->anyPersonInContext();
}

void InteractiveTreePane::interactiveTreeViewDidSelectObjects(
    InteractiveTreeView *, const QVariantList &objects)
{
    updateFamilySearchStateWithNewObject(objects.value(0));
    updateTouchBarForChangedSelection();
}

void InteractiveTreePane::interactiveTreeViewRequestsExistingPersonForAdd(InteractiveTreeView *view,
    QObject *returnTarget, const ExistingPersonReturn &returnAction, const QVariant &user)
{
    BaseFloatingWidget::closeCurrentTopmostWidget();
    if (!view || !managedObjectContext())
        return;
    auto *widget = new PersonSelectionWidget(managedObjectContext());
    widget->setCommitTargetAndAction(this, &InteractiveTreePane::addExistingPersonWidgetDidCommit);
    // The answer arrives in addExistingPersonWidgetDidCommit(), so what is needed then travels in
    // the picker's user data: the caller's own value, the target and the callback. The target is
    // held as a QPointer, so that its deletion while the picker is open is noticed.
    widget->setUserData(QVariantMap {{QLatin1String(selectedPersonKey), user},
        {QLatin1String(pickerTargetKey), QVariant::fromValue(QPointer<QObject>(returnTarget))},
        {QLatin1String(pickerActionKey), QVariant::fromValue(returnAction)}});
    widget->showAttachedToView(view, QSizeF(view->size()), BaseFloatingWidget::MinXEdge);
}

void InteractiveTreePane::addExistingPersonWidgetDidCommit(BaseFloatingWidget *widget)
{
    auto *picker = qobject_cast<PersonSelectionWidget *>(widget);
    if (!picker)
        return;
    const QVariantMap data = picker->userData().toMap();
    const auto target = data.value(QLatin1String(pickerTargetKey)).value<QPointer<QObject>>();
    const auto action = data.value(QLatin1String(pickerActionKey)).value<ExistingPersonReturn>();
    Person *chosen = picker->selectedPerson();
    // The callback runs only with a target that still exists and a person chosen; a target that
    // was null from the start stops it as well.
    if (target && action && chosen)
        action(chosen, data.value(QLatin1String(selectedPersonKey)));
}

void InteractiveTreePane::interactiveTreeViewRequestsEditModeForObject(
    InteractiveTreeView *, ManagedObject *object)
{
    if (dynamic_cast<BaseObject *>(object))
        ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), object, true);
}

bool InteractiveTreePane::interactiveTreeViewWantsToDeleteObject(InteractiveTreeView *, ManagedObject *object)
{
    auto *person = dynamic_cast<Person *>(object);
    if (!person)
        return false;
    deletePersonWithSafetyQuestion(person);
    // True says that the request was taken on, not that the person is gone: the user may still
    // decline.
    return true;
}

void InteractiveTreePane::interactiveTreeViewWantsToAskQuestionWithTitle(InteractiveTreeView *,
    const QString &title, const QString &informative, const QStringList &options, QObject *callbackObject,
    const std::function<void(int)> &callback)
{
    QWidget *window = contentView() ? contentView()->window() : nullptr;
    // A QPointer to a deleted object and one made from null look alike, so the flag remembers
    // whether there was a callback object at all. If there was, its deletion cancels the callback.
    // A negative option never reaches the callback.
    QPointer<QObject> guard(callbackObject);
    const bool guarded = callbackObject != nullptr;
    m_question =
        askChoiceQuestion(window, title, informative, options, [guard, guarded, callback](int option) {
            if (option >= 0 && callback && (!guarded || guard))
                callback(option);
        });
}

QVariant InteractiveTreePane::interactiveTreeViewRootObjectHasBeenDeletedAndRequestsReplacementObject(
    InteractiveTreeView *, ManagedObject *)
{
    return QVariant();
}

void InteractiveTreePane::interactiveTreeViewWantsToOpenCompareViewForFamilySearchID(
    InteractiveTreeView *, const QString &familySearchID, Person *localPerson)
{
    openCompareSheet(localPerson, familySearchID);
}

void InteractiveTreePane::interactiveTreeViewWantsToShowMatchesForLocalPerson(
    InteractiveTreeView *view, Person *person)
{
    BaseFloatingWidget::closeCurrentTopmostWidget();
    FamilySearchCoordinator *coordinator = familySearchCoordinator();
    if (!person || !coordinator)
        return;
    // This controller is separate from m_familySearchPersonStatusController, because the person
    // asked about need not be the one selected. It becomes the popover's child and so ends with
    // it; if no popover can be made, it is deleted by hand, as nothing would own it.
    auto *controller = new FamilySearchPersonStatusController(person, coordinator);
    controller->start();
    auto *widget = ClassRegistry::create<BaseFloatingWidget, FamilySearchPersonStatusController *, QWidget *>(
        QLatin1String(FamilySearchPersonStatusViewWidgetClassName), controller,
        view ? view->window() : nullptr);
    if (!widget) {
        delete controller;
        return;
    }
    controller->setParent(widget);
    widget->showAtCursorPositionInView(view ? view->window() : contentView());
}

bool InteractiveTreePane::interactiveTreeViewWantsToUploadLocalPersonAndShouldProceed(
    InteractiveTreeView *, Person *person, QObject *sender)
{
    // The upload is held back only if the pane's status controller is about this very person and
    // has matches to show; otherwise, also when there is no controller, it goes on.
    if (m_familySearchPersonStatusController && m_familySearchPersonStatusController->person() == person
        && m_familySearchPersonStatusController->state()
            == FamilySearchPersonStatusController::MatchQueryResultsAvailable) {
        // Possible matches first: the user looks at them instead of adding the person again.
        familySearchButtonClicked(qobject_cast<QWidget *>(sender));
        return false;
    }
    return true;
}

void InteractiveTreePane::mapKitWidgetDidSelectPlace(BaseFloatingWidget *, Place *place)
{
    if (place)
        ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), place);
}

void InteractiveTreePane::miniTimelineViewDidClickOnObject(QObject *, ManagedObject *object)
{
    // A person becomes the new root, another object opens in its editor, and null only closes the
    // popover.
    if (auto *person = dynamic_cast<Person *>(object)) {
        updateForChangedRootObjectOfInteractiveTree(kvcVariant(person));
    } else if (object) {
        ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), object);
    }
    BaseFloatingWidget::closeCurrentTopmostWidget();
}
