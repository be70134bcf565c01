#pragma once

#include "app/MainWindow/NibLoadingPaneController.h"
#include "app/MainWindow/ViewForPrintingProtocol.h"

#include "KinweaveCore/Registry/FunctionPaneDescription.h"

#include <QList>
#include <QPalette>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariantMap>

class BaseFunctionPaneContainerSubViewController;
class ButtonBar;
class ButtonBarButton;
class FunctionPaneContainerView;
class FunctionPaneContainerViewSplitterView;
class ManagedObject;
class ManagedObjectContext;
class PathPaneContainerController;
class QLineEdit;

namespace MainWindowKeys {
// Widgets the shared bottom-bar buttons open, created by name once they are registered: the to-do
// widget takes the context and the objects a new to-do is linked to, the change-log widget the
// object and the package controller whose change log it reads.
inline constexpr char AddToDoWidgetClassName[] = "AddToDoWidget";
inline constexpr char ChangeLogWidgetClassName[] = "ChangeLogWidget";
} // namespace MainWindowKeys

// The base of every function pane. A pane is made by name from its description (register it with
// KW_REGISTER_FUNCTION_PANE), shown by the window's path controller inside an outer view that gives it
// a background and a bottom bar, and driven through the hooks below. Each hook's body is the answer of
// a pane that does not override it. The class operations asked before a pane exists (display name,
// validity, loading screen, Handoff) are static members of the pane class; see FunctionPaneClass.
//
// The base counts no use; a pane that counts does so in pathPaneContainerControllerDidFinishAddingPane
// (countPaneUsage).
class BaseFunctionPaneController : public NibLoadingPaneController, public ViewForPrintingProtocol
{
    Q_OBJECT
public:
    explicit BaseFunctionPaneController(const FunctionPaneDescription &description);
    ~BaseFunctionPaneController() override;

    const FunctionPaneDescription &functionPaneDescription() const { return m_description; }
    ManagedObjectContext *managedObjectContext() const;
    PathPaneContainerController *pathPaneContainerController() const;
    // Runs didAssignPathPaneContainerController when a controller (not none) is set.
    void setPathPaneContainerController(PathPaneContainerController *controller);
    // The read-only state of the database of the controller's document.
    bool isInReadOnlyMode() const;
    void teardown() override;

    // Called by the outer view while it builds the pane: the base placing, then the pane's look.
    bool addAsSubViewToContainerView(QWidget *view);
    bool addAsSubViewToScrollView(QScrollArea *scrollView);
    // Forwards to the content view when it has an invokable performContentViewInitialization().
    virtual void performContentViewInitialization();
    // Fills the bar of the current outer view: the content view's controls, the pane's, then the
    // shared to-do and change-log buttons.
    void startBottomButtonBarPopulate();

    // A search field for a bottom bar: width × 22, its text's undo left to the window.
    static QLineEdit *standardSearchFieldForBarWithWidth(int width);

    // Hooks.
    virtual bool canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description);
    // Keeps the new description; subclasses then refresh their content.
    virtual void updateWithFunctionPaneDescription(const FunctionPaneDescription &description);
    virtual KeyValueCoding *objectToObserveForDisplayNameChange() const;
    virtual QStringList keysForObjectToObserveForDisplayNameChange() const;
    virtual void didAssignPathPaneContainerController();
    // Forwards to the content view when it answers it.
    virtual void pathPaneContainerControllerDidFinishAddingPane();
    virtual void paneWillBeRemoved();
    virtual QString subViewControllerNameToAttachBottomButtonBarTo() const;
    virtual void populateBottomButtonBar(ButtonBar *bar);
    void contentViewDidAddToSuperView() override;
    virtual bool outerScrollViewForPane() const;
    virtual int pathPaneBackgroundMode() const;
    virtual int functionPaneContainerViewStyle() const;
    virtual QPalette appearanceForContentView() const;
    virtual QWidget *firstResponderAfterNibDidLoad() const;
    virtual bool visibilityOfSubViewControllerCanBeToggled(
        BaseFunctionPaneContainerSubViewController *controller);
    // The pane's Touch Bar; announce a new one with touchBarDidChange().
    virtual QObject *touchBar() const;
    virtual int orderInAnimation() const;
    virtual int orderOutAnimation() const;
    // Each forwards to the content view when it answers it.
    virtual void didBeginOrderInPaneAnimation();
    virtual void didEndOrderInPaneAnimation();
    virtual void didBeginOrderOutPaneAnimation();
    virtual void didEndOrderOutPaneAnimation();

    // Layout of the parts of a pane whose content view is a FunctionPaneContainerView.
    virtual QStringList subViewControllerClassNames() const;
    virtual QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
        const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView);
    // The pane makes new splitters here; the container owns them.
    virtual QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds);
    // The position of the splitter's line; the pane may overwrite both rays. -1: none.
    virtual qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *minimumRay,
        qint64 *maximumRay, const QRectF &inBounds, FunctionPaneContainerView *inFunctionPaneContainerView);
    virtual void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds);

    // The shared bottom-bar buttons.
    virtual QList<ManagedObject *> objectsToAddToToDo() const;
    virtual bool shouldShowAddToDoButtonInBottomBar() const;
    virtual ManagedObject *objectForChangeLog() const;
    virtual bool shouldShowChangeLogButtonInBottomBar() const;
    ButtonBarButton *addToDoButtonBarButton();
    ButtonBarButton *changeLogButtonBarButton();
    void addToDoForObject(QWidget *sender);
    void showChangeLogWidget(QWidget *sender);

    // Handoff.
    virtual QVariantMap handoffUserInformation() const;
    virtual void updateWithHandoffUserInformation(const QVariantMap &userInfo);

    // Counts one use of the pane under its class name.
    void countPaneUsage() const;

signals:
    void touchBarDidChange();

private:
    FunctionPaneDescription m_description;
    QPointer<PathPaneContainerController> m_pathPaneContainerController;
    QPointer<ButtonBarButton> m_addToDoButtonBarButton;
    QPointer<ButtonBarButton> m_changeLogButtonBarButton;
    bool m_baseFunctionPaneControllerDidAddObservers = false;
};
