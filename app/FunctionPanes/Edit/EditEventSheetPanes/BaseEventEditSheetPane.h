#pragma once

#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/FunctionPanes/View/Maps/MapKitWidgetDelegate.h"
#include "app/MainWindow/BaseFunctionPaneController.h"

#include <QPointer>

#include <functional>

class EditSheetView;
class QAction;

namespace EditEventPaneKeys {
inline constexpr char PersonEventTextTable[] = "EditPersonEventSheetPane";
inline constexpr char FamilyEventTextTable[] = "EditFamilyEventSheetPane";
inline constexpr char PersonFactTextTable[] = "EditPersonFactSheetPane";
// The map button's label is the person editor's.
inline constexpr char PersonPaneTextTable[] = "EditPersonSheetPane";
} // namespace EditEventPaneKeys

// The editor of one event or fact, opened on top of the editor of its person or family (never
// offered as a function of its own): the whole pane is the edit sheet of the object its description
// names. The object is read from the description every time, so a pane never outlives it: the path
// drops the pane once the object is deleted.
//
// The event editors' bar holds the map button (while a map popover is registered) and the further
// actions with the deletion of the event; a kind without them answers offersEventActions() false.
class BaseEventEditSheetPane : public BaseFunctionPaneController,
                               public EditSheetViewDelegate,
                               public MapKitWidgetDelegate
{
    Q_OBJECT
public:
    explicit BaseEventEditSheetPane(const FunctionPaneDescription &description);
    ~BaseEventEditSheetPane() override;

    // Hooks of the kind.
    virtual QString objectParameterKey() const = 0;
    virtual QString textTable() const = 0;
    virtual QStringList contentSubViewClassNames() const = 0;
    virtual bool offersEventActions() const { return true; }
    // What removes the object from its owner and the database; empty when it has no owner.
    virtual std::function<void()> removalOfObject(ManagedObject *) const { return {}; }

    // The object of the description while it is alive.
    ManagedObject *editedObject() const;
    EditSheetView *editSheetView() const;
    ButtonBarPopUpButton *furtherActionsButton() const { return m_furtherActionsButton; }
    ButtonBarButton *showMapWidgetButton() const { return m_showMapWidgetButton; }
    QAction *deleteEventItem() const { return m_deleteEventItem; }

    // Takes the editor off the path and deletes the object, as one step to undo.
    void deleteEvent();
    void openMapWidget(QWidget *sender);

    // What the class operations of the kinds answer.
    static ManagedObject *objectOfDescription(const FunctionPaneDescription &description, const QString &key);
    // The pane's name, followed by the type of the object when the description names one.
    // Whose the event or fact is: the person's name, or the family's.
    static QString ownerNameOf(const ManagedObject *object);
    static QString displayNameOfDescription(
        const FunctionPaneDescription &description, const QString &key, const QString &paneNameKey);
    static QImage displayIconOfDescription(const FunctionPaneDescription &description, const QString &key);
    static bool isDescriptionValid(const FunctionPaneDescription &description, const QString &key);

    // BaseFunctionPaneController.
    bool manuallyCreateContentView() override;
    QStringList subViewControllerClassNames() const override;
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
        const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView) override;
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds) override;
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *minimumRay,
        qint64 *maximumRay, const QRectF &inBounds,
        FunctionPaneContainerView *inFunctionPaneContainerView) override;
    QString subViewControllerNameToAttachBottomButtonBarTo() const override;
    int pathPaneBackgroundMode() const override { return 600; }
    KeyValueCoding *objectToObserveForDisplayNameChange() const override;
    QStringList keysForObjectToObserveForDisplayNameChange() const override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    QList<ManagedObject *> objectsToAddToToDo() const override;
    bool shouldShowAddToDoButtonInBottomBar() const override { return true; }
    void populateBottomButtonBar(ButtonBar *bar) override;
    void teardown() override;

    // EditSheetViewDelegate.
    QStringList contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *) override
    {
        return contentSubViewClassNames();
    }
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    bool isEditSheetViewInReadOnlyMode(EditSheetView *) override { return isInReadOnlyMode(); }
    void editSheetViewRequestsEditForObject(EditSheetView *sheet, ManagedObject *object) override;

    // MapKitWidgetDelegate: a place picked on the map changes nothing here.
    void mapKitWidgetDidSelectPlace(BaseFloatingWidget *, Place *) override { }

private:
    QPointer<ButtonBarPopUpButton> m_furtherActionsButton;
    QPointer<ButtonBarButton> m_showMapWidgetButton;
    QPointer<QAction> m_deleteEventItem;
};
