#pragma once

#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidgetDelegate.h"
#include "app/Lists/SegmentedInspectorViewSelectionDelegateProtocol.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/ListBesideContentLayout.h"
#include "app/MainWindow/TouchBar.h"

#include "app/Controls/ButtonBarButton.h"

#include <QMessageBox>
#include <QPointer>

class EditSheetView;
class SectionedListSubViewController;

namespace EditPaneKeys {
// The list beside the sheet and the splitter on its left edge.
inline constexpr char EditSheetSubViewControllerName[] = "SharedSubView_EditSheetView";
inline constexpr char ListSplitterOffsetKey[] = "offset";
// Touch Bar items every record editor offers.
inline constexpr char TouchBarAddItem[] = "add";
inline constexpr char TouchBarDeleteItem[] = "delete";
} // namespace EditPaneKeys

// The editor of one kind of record: the edit sheet of the chosen record on the left and the list of
// all records of the kind on the right. The list's selection decides what the sheet shows; the
// record is kept under the description's parameter key so the path and its history name what is on
// screen. The kind's own pane answers the hooks below (list, parameter, how to count, make and
// remove a record, the deletion question, the Touch Bar's add title, the large list's class) and the
// blocks of the sheet.
class BaseObjectEditSheetPane : public BaseFunctionPaneController,
                                public EditSheetViewDelegate,
                                public SegmentedInspectorViewSelectionDelegateProtocol,
                                public LargeSectionedMultiColumnBaseListWidgetDelegate
{
    Q_OBJECT
public:
    explicit BaseObjectEditSheetPane(const FunctionPaneDescription &description);
    ~BaseObjectEditSheetPane() override;

    // Hooks of the kind.
    virtual QString objectParameterKey() const = 0;
    virtual QString listSubViewControllerName() const = 0;
    virtual QString listSplitterIdentifier() const = 0;
    virtual QString entityName() const = 0;
    virtual QString handoffObjectIDKey() const = 0;
    virtual int objectCountInContext() const = 0;
    virtual ManagedObject *anyObjectInContext() const = 0;
    virtual ManagedObject *createNewObject() = 0;
    virtual void removeObject(ManagedObject *object) = 0;
    virtual QString suppressDeleteAlertKey() const = 0;
    virtual QString deleteAlertMessageForObject(ManagedObject *object) const = 0;
    // After a new record is shown (or none): enable the kind's buttons.
    virtual void currentObjectDidChange() { }
    // What the bar's and the Touch Bar's delete removes: the list's first selected record.
    virtual ManagedObject *objectToDelete() const { return firstSelectedObject(); }

    // Touch Bar: "add" (writable), "delete" (writable, the description names a valid record), then
    // the kind's items and the other-items proxy; "add" is principal when it stands alone.
    virtual QString touchBarAddItemTitle() const = 0;
    virtual QStringList additionalTouchBarItemIdentifiers(ManagedObject *describedObject) const
    {
        Q_UNUSED(describedObject);
        return {};
    }
    // Fills the item of one of the kind's identifiers; false makes none.
    virtual bool makeAdditionalTouchBarItem(const QString &identifier, TouchBar::Item *item)
    {
        Q_UNUSED(identifier);
        Q_UNUSED(item);
        return false;
    }
    QStringList touchBarDefaultItemIdentifiers() const;
    // Made on first request (by makeTouchBar) and kept until updateTouchBar(), like the window asks
    // for it.
    QObject *touchBar() const override;
    TouchBar *currentTouchBar() const { return qobject_cast<TouchBar *>(touchBar()); }
    // A new strip with the pane's items; the kind may offer another strip altogether.
    virtual TouchBar *makeTouchBar();
    // Drops the strip and tells the window a new one is due.
    virtual void updateTouchBar();

    // The large list popover of the kind, opened by class name; empty: none.
    virtual QString largeListWidgetClassName() const { return QString(); }
    virtual bool largeListAllowsMultiselect() const { return false; }
    // Empty: the popover keeps its own size.
    virtual QSizeF largeListWidgetSize() const { return QSizeF(); }
    ButtonBarButton *largeListButton() const { return m_largeListButton; }
    void openLargeListWidget(QWidget *sender);
    // LargeSectionedMultiColumnBaseListWidgetDelegate: a record of the kind becomes the user's choice.
    void largeSectionedMultiColumnBaseListWidgetDidSelectObject(
        BaseFloatingWidget *widget, KeyValueCoding *object) override;

    EditSheetView *editSheetView() const;
    SectionedListSubViewController *listSubViewController() const;
    ManagedObject *currentObject() const { return m_currentObject; }
    ManagedObject *firstSelectedObject() const;
    void selectObject(ManagedObject *object);
    // Selects the record in the list; the sheet's new content flies in from rect (in the sheet's
    // coordinates), where the user clicked to get there.
    void selectObjectAndAnimateFromRect(ManagedObject *object, const QRectF &rect);
    ButtonBarButton *addButton() const { return m_addButton; }
    ButtonBarButton *removeButton() const { return m_removeButton; }
    // The open deletion question, for tests and the window's sheet handling.
    QMessageBox *currentDeleteQuestion() const { return m_deleteQuestion; }

    // Actions.
    void addObject();
    // The placeholder's create button, which a read-only database also shows: there the document's
    // read-only alert says why nothing is made.
    void addObjectOrExplainReadOnly();
    void deleteSelectedObject();
    void deleteObjectWithSafetyQuestion(ManagedObject *object);
    void deleteObjectWithSafetyQuestionNow(ManagedObject *object);

    // A description names a record that can be shown: present, in a context and not deleted.
    static ManagedObject *validObjectOfDescription(
        const FunctionPaneDescription &description, const QString &key);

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
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds) override;
    QString subViewControllerNameToAttachBottomButtonBarTo() const override;
    int pathPaneBackgroundMode() const override { return 601; }
    bool canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description) override;
    void updateWithFunctionPaneDescription(const FunctionPaneDescription &description) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    QVariantMap handoffUserInformation() const override;
    void updateWithHandoffUserInformation(const QVariantMap &userInfo) override;
    void teardown() override;

    // EditSheetViewDelegate.
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    bool isEditSheetViewInReadOnlyMode(EditSheetView *) override { return isInReadOnlyMode(); }
    void editSheetViewRequestsEditForObject(EditSheetView *sheet, ManagedObject *object) override;

    // SegmentedInspectorViewSelectionDelegateProtocol.
    bool segmentedInspectorViewShouldAllowMultiSelection(SegmentedInspectorView *) override { return false; }
    bool segmentedInspectorViewShouldAllowEmptySelection(SegmentedInspectorView *) override { return false; }
    bool segmentedInspectorViewShouldRunInReadOnlyMode(SegmentedInspectorView *) override
    {
        return isInReadOnlyMode();
    }
    bool segmentedInspectorViewShouldAllowDeletion(SegmentedInspectorView *) override { return true; }
    void segmentedInspectorViewDeleteSelectedObjects(
        SegmentedInspectorView *, const QVariantList &objects) override;
    std::optional<QVariantList> objectsToSelectInitiallyForSegmentedInspectorView(
        SegmentedInspectorView *) override;
    void segmentedInspectorViewDidSelectObjects(
        SegmentedInspectorView *, const QVariantList &objects) override;

protected:
    // The bar's add and remove buttons, made once; the kind adds its own after them.
    void addStandardButtonsToBottomButtonBar(
        ButtonBar *bar, const QString &table, const QString &addLabel, const QString &removeLabel);
    // The large list button, right of the bar in writable and read-only databases; disabled while the
    // popover's class is not there.
    void addLargeListButtonToBottomButtonBar(
        ButtonBar *bar, const QString &table, const QString &label, const QString &imageName);
    // Left edge of the list; the kind places further parts (a map) inside the sheet's column.
    qint64 listSplitterPosition(const QRectF &bounds) const;
    bool isListVisible() const;
    // The "offset" a splitter keeps in its user information; 0 without one.
    qint64 splitterOffset(FunctionPaneContainerViewSplitterView *splitter) const;
    // The pane's structure changed (a setting): the path builds it anew, unless panes are sliding.
    void rebuildPaneUnlessAnimating();
    // The shown record was deleted while others remain: another takes its place (anyObjectInContext)
    // once the list has settled.
    void selectAnotherObjectSoonWhenNoneIsShown();

private:
    void applySelection(ManagedObject *object);
    ListBesideContentLayout listLayout() const;

    ManagedObject *m_currentObject = nullptr;
    QRectF m_rectForEditSheetAnimation;
    QPointer<ButtonBarButton> m_addButton;
    QPointer<ButtonBarButton> m_removeButton;
    QPointer<ButtonBarButton> m_largeListButton;
    QPointer<QMessageBox> m_deleteQuestion;
    mutable QPointer<TouchBar> m_touchBar;
    bool m_isCurrentlyUpdatingFunctionPaneDescription = false;
};
