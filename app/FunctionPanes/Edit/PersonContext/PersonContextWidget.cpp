/*
 * Shows an interactive tree round one person, who comes either from the database or from a
 * FamilySearch ID. Loading the nib builds and configures the tree view, but the root is set only
 * when the widget opens, after a one-time handler that fits the zoom has been connected. Closing
 * tears the tree down, and destruction tears it down and deletes it. Clicks on cards of local
 * persons go to the delegate.
 */
#include "app/FunctionPanes/Edit/PersonContext/PersonContextWidget.h"

#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"
#include "app/Controls/WidgetUsageStatistics.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewLocalPersonInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"

#include <QVBoxLayout>

KW_REGISTER_CLASS(PersonContextWidget, BaseFloatingWidget, Person *, FamilySearchCoordinator *)

namespace {
// Below this the names on the cards can no longer be read.
constexpr float legibleZoom = 0.6f;
} // namespace

PersonContextWidget::PersonContextWidget(Person *person)
    : PersonContextWidget(person, nullptr)
{
}

PersonContextWidget::PersonContextWidget(
    Person *person, FamilySearchCoordinator *coordinator, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_person(person)
    , m_familySearchCoordinator(coordinator)
{
    setContentViewSpacing(0);
}

// The person stays null, so widgetDidOpen falls through to the ID and the tree gets no database
// context.
PersonContextWidget *PersonContextWidget::withFamilySearchID(
    const QString &familySearchID, FamilySearchCoordinator *coordinator, QObject *parent)
{
    auto *widget = new PersonContextWidget(nullptr, coordinator, parent);
    widget->m_familySearchID = familySearchID;
    return widget;
}

PersonContextWidget::~PersonContextWidget()
{
    releaseTree();
}

InteractiveTreeView *PersonContextWidget::interactiveTreeView() const
{
    return m_interactiveTreeView;
}

// Ancestors and descendants share one limit. The value is kept even before the tree exists, and
// nibDidLoad applies it by calling this again.
void PersonContextWidget::setGenerationsInInteractiveTreeView(int generations)
{
    m_generationsInInteractiveTreeView = generations;
    if (m_interactiveTreeView) {
        m_interactiveTreeView->builder()->setMaximumAncestorsLevel(generations);
        m_interactiveTreeView->builder()->setMaximumDescendantsLevel(generations);
    }
}

QString PersonContextWidget::nibName() const
{
    return QStringLiteral("PersonContextWidget");
}

void PersonContextWidget::nibDidLoad()
{
    QWidget *content = contentView();
    // Without a content view there is nowhere to put the tree, and a second load must not build
    // another.
    if (!content || m_interactiveTreeView)
        return;
    // A person missing or no longer alive leaves the context null, and a tree without a context is
    // not set read-only below.
    ManagedObjectContext *context =
        m_person && m_person->isAlive() ? m_person->managedObjectContext() : nullptr;
    m_interactiveTreeView = new InteractiveTreeView(
        content->rect(), context, m_familySearchCoordinator, QString(), QString(), this, content);
    // The tree is added through the content's layout, so one is made if the nib brought none.
    if (!content->layout()) {
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    content->layout()->addWidget(m_interactiveTreeView);
    // The tree's card menus edit: not in a database that is only read.
    m_interactiveTreeView->setIsInReadOnlyMode(context && context->isReadOnly());
    setGenerationsInInteractiveTreeView(m_generationsInInteractiveTreeView);
    InteractiveTreeView3DViewer *viewer = m_interactiveTreeView->viewer();
    viewer->setCameraMode(1);
    viewer->setDisplayBirthDate(1);
    viewer->setDisplayPersonImages(1);
    viewer->setGenerationBandMode(2);
    viewer->setShowZoomButtons(true);
}

void PersonContextWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    if (m_interactiveTreeView) {
        // The first tree built around the person fits the popover as far as names stay legible; a
        // wider family is panned with the mouse or the wheel.
        InteractiveTreeEngine *engine = m_interactiveTreeView->engine();
        // If an earlier opening is still waiting for its tree, its handler goes first. The member
        // holds just one connection, so the older one could no longer be disconnected.
        disconnect(m_fitFamilyOnFirstBuild);
        m_fitFamilyOnFirstBuild =
            connect(engine, &InteractiveTreeEngine::sceneDidChange, this, [this, engine] {
                // A scene without a root card has nothing to fit; the handler stays connected and
                // waits for the next change.
                if (!m_interactiveTreeView || engine->scene().rootCard < 0)
                    return;
                // Fits once only: later scene changes must not undo the zoom the user has chosen
                // since.
                disconnect(m_fitFamilyOnFirstBuild);
                m_interactiveTreeView->viewer()->zoomOutToFitFamilyOfRoot(legibleZoom);
            });
        // The root is set after connecting, so a scene change during this call is not missed. A
        // living person takes precedence over the ID; with neither, no root is set.
        if (m_person && m_person->isAlive())
            m_interactiveTreeView->setRootObject(kvcVariant(m_person));
        else if (!m_familySearchID.isEmpty())
            m_interactiveTreeView->setRootObject(m_familySearchID);
    }
    WidgetUsageStatistics::countUseOf(this);
}

void PersonContextWidget::widgetDidClose()
{
    // Disconnected before the teardown, so that a scene change caused by it cannot start a zoom.
    disconnect(m_fitFamilyOnFirstBuild);
    if (m_interactiveTreeView)
        m_interactiveTreeView->teardown();
    BaseFloatingWidget::widgetDidClose();
}

void PersonContextWidget::interactiveTreeViewDidClickOnInfo(
    InteractiveTreeView *, InteractiveTreeViewBaseInfo *info, int, const QPointF &)
{
    // Only persons of the database are handed on; FamilySearch persons and families are for looking.
    auto *local = qobject_cast<InteractiveTreeViewLocalPersonInfo *>(info);
    if (!local || !local->person())
        return;
    // A click has no effect when the delegate is unset or does not implement the protocol.
    if (auto *delegate = dynamic_cast<PersonContextWidgetDelegate *>(m_personContextWidgetDelegate.data()))
        delegate->personContextWidgetDidSelectPerson(this, local->person());
}

// Called from the destructor, so the tree, which was handed this widget on creation, goes while
// the widget's members still exist. After a close the teardown runs here a second time, so it has
// to tolerate repeated calls.
void PersonContextWidget::releaseTree()
{
    if (!m_interactiveTreeView)
        return;
    m_interactiveTreeView->teardown();
    delete m_interactiveTreeView;
}
