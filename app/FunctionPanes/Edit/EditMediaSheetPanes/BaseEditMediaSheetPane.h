#pragma once

#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/MainWindow/BaseFunctionPaneController.h"

#include <QMetaObject>

class BaseMedia;
class EditSheetView;
struct ObjectsChange;

namespace EditMediaPaneKeys {
inline constexpr char TextTable[] = "EditMediaSheetPanes";
inline constexpr char SplitterOffsetKey[] = "offset";
} // namespace EditMediaPaneKeys

// The editor of one medium: its edit sheet (title, information, the records it belongs to, labels,
// notes, citations, to-dos and dates) beside the kind's viewer, split by a splitter kept as an offset
// from the middle (the sound pane has its player as a strip on top). While a kind's viewer is not
// built in, the sheet takes the whole pane. The medium is read from the description every time; the
// pane leaves the path as soon as the medium is deleted, wherever that happens.
//
// The five kinds differ only in names (see EditMediaSheetPaneOf); their answers come from the
// hooks below.
class BaseEditMediaSheetPane : public BaseFunctionPaneController, public EditSheetViewDelegate
{
    Q_OBJECT
public:
    // The splitter of a side-by-side pane keeps the sheet at least this wide and the viewer at least
    // viewerMinimumWidth wide; a pane narrower than both splits at its middle.
    static constexpr qint64 editorMinimumWidth = 300;
    static constexpr qint64 viewerMinimumWidth = 200;
    static constexpr qint64 playerStripHeight = 64;

    explicit BaseEditMediaSheetPane(const FunctionPaneDescription &description);
    ~BaseEditMediaSheetPane() override;

    // Hooks of the kind.
    virtual QString viewerSubViewName() const = 0;
    virtual QString splitterIdentifier() const = 0;
    virtual bool hasPlayerStripOnTop() const { return false; }
    virtual QStringList titleAndInformationContentViewNames() const = 0;

    BaseMedia *mediaObject() const;
    EditSheetView *editSheetView() const;
    // Whether the kind's viewer is built in (otherwise the sheet takes the whole pane).
    bool hasViewer() const;

    // The splitter's position for a stored offset from the middle of a pane of that width, and the
    // offset a drag by delta leaves.
    static qint64 splitterPositionForOffset(qint64 offset, qint64 width);
    static qint64 offsetAfterDrag(qint64 offset, qint64 delta, qint64 width);

    static BaseMedia *mediaObjectOfDescription(const FunctionPaneDescription &description);
    static QString displayNameOfDescription(const FunctionPaneDescription &description, const char *nameKey);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);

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
    int pathPaneBackgroundMode() const override { return 600; }
    KeyValueCoding *objectToObserveForDisplayNameChange() const override;
    QStringList keysForObjectToObserveForDisplayNameChange() const override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    QList<ManagedObject *> objectsToAddToToDo() const override;
    bool shouldShowAddToDoButtonInBottomBar() const override { return true; }
    void teardown() override;

    // EditSheetViewDelegate.
    QStringList contentSubViewClassNamesForEditSheetView(
        EditSheetView *sheet, ManagedObject *rootObject) override;
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    bool isEditSheetViewInReadOnlyMode(EditSheetView *) override { return isInReadOnlyMode(); }
    void editSheetViewRequestsSelectionOfObjct(EditSheetView *sheet, ManagedObject *object) override;
    void editSheetViewRequestsEditForObject(EditSheetView *sheet, ManagedObject *object) override;
    void editSheetViewDidDeleteCurrentRootObject(EditSheetView *sheet, ManagedObject *object) override;
    float overridePercentageWithOfContentSubViewClass(const QString &className, qint64 width) override;

private:
    void contextDidChange(const ObjectsChange &change);
    // Takes this pane off the path, once: several reports of one deletion close nothing below it.
    void closePane();

    QMetaObject::Connection m_contextConnection;
};
