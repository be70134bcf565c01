/*
 * Supplies the default behaviour of a function pane and the services panes share: reaching the
 * database through the description, filling the bottom bar, the to-do and change-log buttons, and
 * passing events on to the content view. Content views need no common base class, because they are
 * reached by method name through Qt's meta-object system. The description and the path controller
 * are the state that the other methods start from. The path controller has to be set before the
 * bottom bar can be filled. teardown() releases what the pane holds and may run more than once,
 * since the destructor calls it again.
 */
#include "app/MainWindow/BaseFunctionPaneController.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/WidgetUsageStatistics.h"
#include "app/MainWindow/PanesLogging.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>

namespace {

// Sends an invokable method without arguments to object when it has one.
bool forward(QObject *object, const char *signature, const char *name)
{
    // The lookup compares the normalized signature, such as "didEndOrderInPaneAnimation()", and
    // sees only signals, slots and Q_INVOKABLE methods. Asking first keeps Qt from logging a
    // warning for a content view that lacks the method.
    if (!object || object->metaObject()->indexOfMethod(signature) < 0)
        return false;
    // A direct call has finished by the time this returns, so callers can rely on the order of
    // steps around it.
    return QMetaObject::invokeMethod(object, name, Qt::DirectConnection);
}

// Undo and redo typed in a bar's search field belong to the window's document, not to the field.
class SearchFieldUndoFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            // Both event types tested above are delivered as QKeyEvent, which makes the static
            // cast valid.
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                // Not taken by the field: the window's shortcuts get it; a plain key press is dropped.
                if (event->type() == QEvent::ShortcutOverride)
                    key->ignore();
                // True stops a key press here, so the line edit does not run its own text undo or
                // redo on it.
                return event->type() == QEvent::KeyPress;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QString::fromLatin1(key));
}

} // namespace

// Copies the description and listens to the user defaults until teardown(). The pane is the
// context object of the connection, so Qt also drops the lambda when the pane is destroyed.
BaseFunctionPaneController::BaseFunctionPaneController(const FunctionPaneDescription &description)
    : m_description(description)
{
    // A different configuration of additional names changes how persons are named in every pane.
    connect(
        UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this, [this](const QString &key) {
            // The signal reports changed keys of every kind; without this test any of them would
            // reload the pane.
            if (key != QLatin1String(ModelKeys::personAdditionalNamePreferenceConfigurationUserDefaultsKey))
                return;
            // Empty until the pane is assigned to a path controller, and again once that
            // controller is destroyed; there is nothing to reload then.
            if (m_pathPaneContainerController)
                m_pathPaneContainerController->reloadCurrentPane();
        });
    m_baseFunctionPaneControllerDidAddObservers = true;
}

BaseFunctionPaneController::~BaseFunctionPaneController()
{
    // In a destructor the call cannot reach a subclass's override, so a subclass with its own
    // cleanup has to call its teardown() from its own destructor. This one then runs a second time
    // and has to cope with that.
    BaseFunctionPaneController::teardown();
}

ManagedObjectContext *BaseFunctionPaneController::managedObjectContext() const
{
    // Asked of the description on each call, so the answer follows
    // updateWithFunctionPaneDescription() and the blank description that teardown() leaves.
    return m_description.managedObjectContext();
}

void BaseFunctionPaneController::setPathPaneContainerController(PathPaneContainerController *controller)
{
    // Stored before the hook runs, so an override can already use pathPaneContainerController().
    // Passing null clears the pointer without calling the hook.
    m_pathPaneContainerController = controller;
    if (controller)
        didAssignPathPaneContainerController();
}

bool BaseFunctionPaneController::isInReadOnlyMode() const
{
    // The path controller's package wins; the context's package is the fallback for a pane that
    // has no controller or whose controller has no package. With neither, the pane counts as
    // writable. Nothing is cached, so callers get the state of the moment.
    CoreDataPackageController *package =
        m_pathPaneContainerController ? m_pathPaneContainerController->coreDataPackageController() : nullptr;
    if (!package && managedObjectContext())
        package = managedObjectContext()->coreDataPackageController();
    return package && package->isInReadOnlyMode();
}

void BaseFunctionPaneController::teardown()
{
    // Runs first, while the description and the buttons are still in place.
    NibLoadingPaneController::teardown();
    // The buttons belong to the bar they stand in once added; those never added are ours.
    for (QPointer<ButtonBarButton> *button : {&m_addToDoButtonBarButton, &m_changeLogButtonBarButton}) {
        // Null if the button was never asked for or its bar has already deleted it. A button that
        // sits in a bar is torn down but not deleted, as its parent will do that; deleting is left
        // for one without a parent.
        if (*button) {
            (*button)->teardown();
            if (!(*button)->parent())
                delete button->data();
        }
        *button = nullptr;
    }
    // From here on the pane no longer refers to its former description; code that needs the old
    // context has to run earlier.
    m_description = FunctionPaneDescription();
    // The flag makes the disconnect happen once, however often teardown() is called.
    if (m_baseFunctionPaneControllerDidAddObservers) {
        // With null for signal and slot this ends every connection from the defaults to this pane,
        // including those a subclass made with the pane as receiver.
        disconnect(UserDefaults::standardUserDefaults(), nullptr, this, nullptr);
        m_baseFunctionPaneControllerDidAddObservers = false;
    }
}

bool BaseFunctionPaneController::addAsSubViewToContainerView(QWidget *view)
{
    // The palette follows the placing and does not depend on its result: a content view that
    // exists gets its look even when false is returned. The scroll view variant below works the
    // same way.
    const bool placed = NibLoadingPaneController::addAsSubViewToContainerView(view);
    if (contentView())
        contentView()->setPalette(appearanceForContentView());
    return placed;
}

bool BaseFunctionPaneController::addAsSubViewToScrollView(QScrollArea *scrollView)
{
    const bool placed = NibLoadingPaneController::addAsSubViewToScrollView(scrollView);
    if (contentView())
        contentView()->setPalette(appearanceForContentView());
    return placed;
}

void BaseFunctionPaneController::performContentViewInitialization()
{
    // The result is ignored, as a content view without this method is a normal case.
    forward(contentView(), "performContentViewInitialization()", "performContentViewInitialization");
}

void BaseFunctionPaneController::startBottomButtonBarPopulate()
{
    // Without a path controller or a bar this returns before beginPopulating(), so begin and end
    // stay paired.
    ButtonBar *bar = m_pathPaneContainerController
        ? m_pathPaneContainerController->bottomButtonBarForCurrentPane()
        : nullptr;
    if (!bar)
        return;
    // The content view is found by the exact signature populateBottomButtonBar(ButtonBar*); a
    // method with another parameter type is passed over silently.
    bar->beginPopulating();
    // The content view's controls come first.
    if (QWidget *content = contentView();
        content && content->metaObject()->indexOfMethod("populateBottomButtonBar(ButtonBar*)") >= 0)
        QMetaObject::invokeMethod(
            content, "populateBottomButtonBar", Qt::DirectConnection, Q_ARG(ButtonBar *, bar));
    populateBottomButtonBar(bar);
    // Adding a to-do needs a writable database, while the change log can be read in either mode.
    // With both hooks answering true and a read-only database, only the change-log button is
    // added. Each button is built on demand, so a pane that shows neither creates none here.
    if (shouldShowAddToDoButtonInBottomBar() && !isInReadOnlyMode())
        bar->addView(addToDoButtonBarButton(), true, ButtonBar::PositionCenter);
    if (shouldShowChangeLogButtonInBottomBar())
        bar->addView(changeLogButtonBarButton(), true, ButtonBar::PositionCenter);
    bar->endPopulating();
}

QLineEdit *BaseFunctionPaneController::standardSearchFieldForBarWithWidth(int width)
{
    // Created without a parent, so the caller owns the field until it is placed in a bar or
    // another widget.
    auto *field = new QLineEdit;
    field->setGeometry(0, 0, width, 22);
    field->setClearButtonEnabled(true);
    // The filter is a child of the field and is destroyed with it.
    field->installEventFilter(new SearchFieldUndoFilter(field));
    return field;
}

bool BaseFunctionPaneController::canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &)
{
    // A pane that can take a new description in place has to override this together with
    // updateWithFunctionPaneDescription().
    return false;
}

void BaseFunctionPaneController::updateWithFunctionPaneDescription(const FunctionPaneDescription &description)
{
    m_description = description;
}

KeyValueCoding *BaseFunctionPaneController::objectToObserveForDisplayNameChange() const
{
    return nullptr;
}

QStringList BaseFunctionPaneController::keysForObjectToObserveForDisplayNameChange() const
{
    return {};
}

void BaseFunctionPaneController::didAssignPathPaneContainerController() { }

void BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane()
{
    // An override that does not call the base also cuts the content view off from this notice.
    forward(contentView(), "pathPaneContainerControllerDidFinishAddingPane()",
        "pathPaneContainerControllerDidFinishAddingPane");
}

void BaseFunctionPaneController::paneWillBeRemoved() { }

QString BaseFunctionPaneController::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return QString();
}

void BaseFunctionPaneController::populateBottomButtonBar(ButtonBar *) { }

void BaseFunctionPaneController::contentViewDidAddToSuperView()
{
    // The base handles the event before the focus moves. With no responder, which is the default,
    // the focus stays where it is.
    NibLoadingPaneController::contentViewDidAddToSuperView();
    if (QWidget *responder = firstResponderAfterNibDidLoad())
        responder->setFocus(Qt::OtherFocusReason);
}

bool BaseFunctionPaneController::outerScrollViewForPane() const
{
    return false;
}

int BaseFunctionPaneController::pathPaneBackgroundMode() const
{
    return 0;
}

int BaseFunctionPaneController::functionPaneContainerViewStyle() const
{
    return 0;
}

QPalette BaseFunctionPaneController::appearanceForContentView() const
{
    // The light look, whatever the desktop's theme.
    return QApplication::style()->standardPalette();
}

QWidget *BaseFunctionPaneController::firstResponderAfterNibDidLoad() const
{
    return nullptr;
}

bool BaseFunctionPaneController::visibilityOfSubViewControllerCanBeToggled(
    BaseFunctionPaneContainerSubViewController *)
{
    return true;
}

QObject *BaseFunctionPaneController::touchBar() const
{
    return nullptr;
}

int BaseFunctionPaneController::orderInAnimation() const
{
    return 0;
}

int BaseFunctionPaneController::orderOutAnimation() const
{
    return 0;
}

void BaseFunctionPaneController::didBeginOrderInPaneAnimation()
{
    // This hook and the three after it share one path: the content view is told if it has a slot
    // of the same name. An override has to call the base to keep that.
    forward(contentView(), "didBeginOrderInPaneAnimation()", "didBeginOrderInPaneAnimation");
}

void BaseFunctionPaneController::didEndOrderInPaneAnimation()
{
    forward(contentView(), "didEndOrderInPaneAnimation()", "didEndOrderInPaneAnimation");
}

void BaseFunctionPaneController::didBeginOrderOutPaneAnimation()
{
    forward(contentView(), "didBeginOrderOutPaneAnimation()", "didBeginOrderOutPaneAnimation");
}

void BaseFunctionPaneController::didEndOrderOutPaneAnimation()
{
    forward(contentView(), "didEndOrderOutPaneAnimation()", "didEndOrderOutPaneAnimation");
}

QStringList BaseFunctionPaneController::subViewControllerClassNames() const
{
    return {};
}

QRectF BaseFunctionPaneController::rectOfSubViewController(
    BaseFunctionPaneContainerSubViewController *, const QRectF &, FunctionPaneContainerView *)
{
    return QRectF();
}

QList<FunctionPaneContainerViewSplitterView *>
BaseFunctionPaneController::subViewControllerSplittersForBounds(const QRectF &)
{
    return {};
}

qint64 BaseFunctionPaneController::positionOfSplitter(
    FunctionPaneContainerViewSplitterView *, qint64 *, qint64 *, const QRectF &, FunctionPaneContainerView *)
{
    // The base leaves both rays untouched and never reads the pointers.
    return -1;
}

void BaseFunctionPaneController::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *, qint64, const QRectF &)
{
}

QList<ManagedObject *> BaseFunctionPaneController::objectsToAddToToDo() const
{
    // Read when the button is clicked, not when the bar is filled, so an override can return what
    // is selected at that moment.
    return {};
}

bool BaseFunctionPaneController::shouldShowAddToDoButtonInBottomBar() const
{
    return false;
}

ManagedObject *BaseFunctionPaneController::objectForChangeLog() const
{
    // A pane that turns on the change-log button has to override this too; with null a click does
    // nothing.
    return nullptr;
}

bool BaseFunctionPaneController::shouldShowChangeLogButtonInBottomBar() const
{
    return false;
}

ButtonBarButton *BaseFunctionPaneController::addToDoButtonBarButton()
{
    // The guarded pointer turns null when a bar deletes the button, and the next call then builds
    // a new one. Until then the same button is returned each time.
    if (!m_addToDoButtonBarButton) {
        // The click handler holds a plain pointer to this pane, and teardown() tears the button
        // down even when a bar owns it.
        m_addToDoButtonBarButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("AddToDoButton")),
                text("_BaseFunctionPaneController_AddToDoButton"),
                text("_BaseFunctionPaneController_AddToDoButtonToolTop"), this,
                [this](QWidget *sender) { addToDoForObject(sender); });
        m_addToDoButtonBarButton->setObjectName(QStringLiteral("AddToDoButton"));
    }
    return m_addToDoButtonBarButton;
}

ButtonBarButton *BaseFunctionPaneController::changeLogButtonBarButton()
{
    // Created and replaced in the same way as the to-do button.
    if (!m_changeLogButtonBarButton) {
        m_changeLogButtonBarButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("OpenChangeLogButton")),
                text("_BaseFunctionPaneController_ChangeLogButton"),
                text("_BaseFunctionPaneController_ChangeLogButtonToolTop"), this,
                [this](QWidget *sender) { showChangeLogWidget(sender); });
        m_changeLogButtonBarButton->setObjectName(QStringLiteral("ChangeLogButton"));
    }
    return m_changeLogButtonBarButton;
}

void BaseFunctionPaneController::addToDoForObject(QWidget *sender)
{
    // Closes the open popover before the new one is made, so it goes away even if the widget class
    // turns out not to be registered.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget, ManagedObjectContext *, QList<ManagedObject *>>(
            QString::fromLatin1(MainWindowKeys::AddToDoWidgetClassName), managedObjectContext(),
            objectsToAddToToDo());
    if (!widget) {
        qCWarning(lcPanes, "%s is not available", MainWindowKeys::AddToDoWidgetClassName);
        return;
    }
    // Without a parent the widget keeps itself while open and goes when closed.
    widget->showAttachedToView(sender, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
}

void BaseFunctionPaneController::showChangeLogWidget(QWidget *sender)
{
    // Checked before anything is closed: without an object, a popover that is already open stays
    // open.
    ManagedObject *object = objectForChangeLog();
    if (!object)
        return;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // The same order of lookup as in isInReadOnlyMode(), so both work on the same package. It may
    // still be null when it is handed to the widget.
    CoreDataPackageController *package =
        m_pathPaneContainerController ? m_pathPaneContainerController->coreDataPackageController() : nullptr;
    if (!package && managedObjectContext())
        package = managedObjectContext()->coreDataPackageController();
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget, ManagedObject *, CoreDataPackageController *>(
            QString::fromLatin1(MainWindowKeys::ChangeLogWidgetClassName), object, package);
    if (!widget) {
        qCWarning(lcPanes, "%s is not available", MainWindowKeys::ChangeLogWidgetClassName);
        return;
    }
    widget->showAttachedToView(sender, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
}

QVariantMap BaseFunctionPaneController::handoffUserInformation() const
{
    return {};
}

void BaseFunctionPaneController::updateWithHandoffUserInformation(const QVariantMap &) { }

void BaseFunctionPaneController::countPaneUsage() const
{
    // Passes the pane itself rather than a name, so one call here serves every subclass.
    WidgetUsageStatistics::countUseOf(this);
}

PathPaneContainerController *BaseFunctionPaneController::pathPaneContainerController() const
{
    // Null before assignment and after the controller is destroyed, so callers have to check it.
    return m_pathPaneContainerController;
}
