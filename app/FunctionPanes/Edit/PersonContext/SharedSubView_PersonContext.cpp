/*
 * Places an interactive tree in a pane and passes clicks on its persons to that pane. It keeps no
 * person of its own: the tree's root object is the state, written by setPerson() and read back by
 * person(). manuallyCreateContentView() has to run first, since setPerson() does nothing while
 * there is no tree. The tree is released by teardown() or by the destructor, whichever comes
 * first.
 */
#include "app/FunctionPanes/Edit/PersonContext/SharedSubView_PersonContext.h"

#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewLocalPersonInfo.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"

#include <QVBoxLayout>

KW_REGISTER_SUBVIEW_CONTROLLER(SharedSubView_PersonContext)

SharedSubView_PersonContext::SharedSubView_PersonContext(FunctionPaneContainerView *container)
    : BaseFunctionPaneContainerSubViewController(container)
{
}

SharedSubView_PersonContext::~SharedSubView_PersonContext()
{
    // For an object destroyed without teardown(); after one, the pointer is null and this does
    // nothing.
    releaseTree();
}

bool SharedSubView_PersonContext::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("personContextView"));
    view->resize(200, 200);
    PathPaneContainerController *path = pathPaneContainerController();
    // The path controller and the document may both be absent; the tree then gets no FamilySearch
    // coordinator.
    WindowDocument *document = path ? path->document() : nullptr;
    m_interactiveTreeView = new InteractiveTreeView(view->rect(), managedObjectContext(),
        document ? document->familySearchCoordinator() : nullptr, QString(), QString(), this, view);
    m_interactiveTreeView->viewer()->setZoom(1.25f);
    // The tree follows the part's size.
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_interactiveTreeView);
    setContentView(view);
    return true;
}

Person *SharedSubView_PersonContext::person() const
{
    if (!m_interactiveTreeView)
        return nullptr;
    // The root may be something other than a Person, or a person deleted since; both are reported
    // as null.
    auto *person = dynamic_cast<Person *>(kvcObject(m_interactiveTreeView->rootObject()));
    return person && person->isAlive() ? person : nullptr;
}

void SharedSubView_PersonContext::setPerson(Person *person)
{
    // A null or deleted person empties the root, so the tree does not go on showing the previous
    // one.
    if (m_interactiveTreeView)
        m_interactiveTreeView->setRootObject(person && person->isAlive() ? kvcVariant(person) : QVariant());
}

void SharedSubView_PersonContext::interactiveTreeViewDidClickOnInfo(
    InteractiveTreeView *, InteractiveTreeViewBaseInfo *info, int, const QPointF &)
{
    // Infos of another kind, or without a person, are ignored.
    auto *local = qobject_cast<InteractiveTreeViewLocalPersonInfo *>(info);
    if (!local || !local->person())
        return;
    if (auto *pane = dynamic_cast<SharedSubView_PersonContextProtocol *>(functionPane()))
        pane->sharedSubViewPersonContextViewDidSelectPerson(local->person());
}

void SharedSubView_PersonContext::releaseTree()
{
    if (!m_interactiveTreeView)
        return;
    // The delete also sets the QPointer to null, which makes a second call return at the top.
    m_interactiveTreeView->teardown();
    delete m_interactiveTreeView;
}

void SharedSubView_PersonContext::teardown()
{
    releaseTree();
    BaseFunctionPaneContainerSubViewController::teardown();
}
