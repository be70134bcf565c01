/*
 * Lays out a media record's edit sheet and viewer, handles the splitter between them and closes
 * the pane once the record is deleted. Class names tie the parts together: those handed out for
 * the sub view controllers are compared again when their rectangles are computed. A drag writes
 * the offset into the splitter's user info, from which rectangles and splitter position are both
 * derived. The sheet receives its record only after the pane has been added to the path. Both the
 * context's change signal and the sheet's own deletion report lead to closePane().
 */
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/BaseEditMediaSheetPane.h"

#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/SharedSubView_EditSheetView.h"
#include "app/FunctionPanes/Edit/BaseObjectEditSheetPane.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChange.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <algorithm>

namespace {
const QString titleKey = QStringLiteral("title");

QString editSheetName()
{
    return QString::fromLatin1(EditPaneKeys::EditSheetSubViewControllerName);
}

// No splitter, or user info without the key, gives 0, which stands for the middle of the pane.
qint64 storedOffset(const FunctionPaneContainerViewSplitterView *splitter)
{
    return splitter ? splitter->userInfo()
                          .toMap()
                          .value(QString::fromLatin1(EditMediaPaneKeys::SplitterOffsetKey))
                          .toLongLong()
                    : 0;
}
} // namespace

BaseEditMediaSheetPane::BaseEditMediaSheetPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
    if (ManagedObjectContext *context = managedObjectContext())
        m_contextConnection = connect(context, &ManagedObjectContext::objectsDidChange, this,
            [this](const ObjectsChange &change) { contextDidChange(change); });
}

BaseEditMediaSheetPane::~BaseEditMediaSheetPane()
{
    disconnect(m_contextConnection);
}

BaseMedia *BaseEditMediaSheetPane::mediaObjectOfDescription(const FunctionPaneDescription &description)
{
    // The cast turns a record of another type into null, so such a description also fails
    // isPaneValidForFunctionPaneDescription().
    return dynamic_cast<BaseMedia *>(BaseObjectEditSheetPane::validObjectOfDescription(
        description, QString::fromLatin1(MainWindowKeys::MediaObjectAttributeKey)));
}

BaseMedia *BaseEditMediaSheetPane::mediaObject() const
{
    return mediaObjectOfDescription(functionPaneDescription());
}

QString BaseEditMediaSheetPane::displayNameOfDescription(
    const FunctionPaneDescription &description, const char *nameKey)
{
    QString name = L(EditMediaPaneKeys::TextTable, nameKey);
    // A title that is there but empty still gets its blank.
    if (BaseMedia *media = mediaObjectOfDescription(description);
        media && !media->valueForKey(titleKey).isNull())
        name += QLatin1Char(' ') + media->title();
    return name;
}

QImage BaseEditMediaSheetPane::displayIconWithDescription(const FunctionPaneDescription &description)
{
    return ListDisplayKeys::objectIcon(mediaObjectOfDescription(description));
}

bool BaseEditMediaSheetPane::isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description)
{
    return mediaObjectOfDescription(description) != nullptr;
}

EditSheetView *BaseEditMediaSheetPane::editSheetView() const
{
    return SharedSubView_EditSheetView::editSheetViewInPaneContentView(contentView(), editSheetName());
}

bool BaseEditMediaSheetPane::hasViewer() const
{
    // Asks the class registry by name, so a pane kind may name a viewer that is not registered;
    // the layout methods check this before they use the viewer's name.
    return ClassRegistry::canCreate<BaseFunctionPaneContainerSubViewController, FunctionPaneContainerView *>(
        viewerSubViewName());
}

qint64 BaseEditMediaSheetPane::splitterPositionForOffset(qint64 offset, qint64 width)
{
    // Too narrow for both minimums: the middle, so neither side is pushed out of the pane.
    if (width < editorMinimumWidth)
        return std::max<qint64>(0, width / 2);
    // In a pane 800 wide, offset 0 gives 400. Offset -150 gives 250, which is raised to 300, and
    // offset 250 gives 650, which is lowered to 600 so that the viewer keeps its 200.
    const qint64 position = qint64(offset + 0.5 * double(width));
    if (position < editorMinimumWidth)
        return editorMinimumWidth;
    if (position > width - viewerMinimumWidth)
        return std::max<qint64>(0, width - viewerMinimumWidth);
    return position;
}

qint64 BaseEditMediaSheetPane::offsetAfterDrag(qint64 offset, qint64 delta, qint64 width)
{
    // The drag starts from the position on screen, and whatever overshoots a limit is taken off
    // the new offset. With width 800 and offset 0, a delta of -150 aims at 250, 50 short of the
    // minimum, so -100 is returned and the splitter rests at 300. A delta of 250 aims at 650 and
    // returns 200, which puts it at 600.
    const qint64 next = splitterPositionForOffset(offset, width) + delta;
    if (next < editorMinimumWidth)
        return offset + delta + editorMinimumWidth - next;
    if (next > width - viewerMinimumWidth)
        return offset + delta - (next - (width - viewerMinimumWidth));
    return offset + delta;
}

bool BaseEditMediaSheetPane::manuallyCreateContentView()
{
    // The splitter code casts contentView() back to this type, so a different container class here
    // would leave the splitter without an attached controller.
    auto *view = new FunctionPaneContainerView;
    view->resize(300, 300);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

QStringList BaseEditMediaSheetPane::subViewControllerClassNames() const
{
    if (!hasViewer())
        return {editSheetName()};
    return {editSheetName(), viewerSubViewName()};
}

QRectF BaseEditMediaSheetPane::rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
    const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView)
{
    if (!controller)
        return QRectF();
    // The controller is recognised by its meta-object class name, so a sub view class must carry
    // exactly the name that subViewControllerClassNames() returns. Any other controller gets an
    // empty rectangle.
    const QString name = QString::fromLatin1(controller->metaObject()->className());
    const bool isEditor = name == editSheetName();
    if (!hasViewer())
        return isEditor ? forBounds : QRectF();
    if (!isEditor && name != viewerSubViewName())
        return QRectF();
    FunctionPaneContainerViewSplitterView *splitter = inFunctionPaneContainerView
        ? inFunctionPaneContainerView->splitterForIdentifier(splitterIdentifier())
        : nullptr;
    const QRectF &b = forBounds;
    if (hasPlayerStripOnTop()) {
        const qint64 p = playerStripHeight;
        // One unit is left free between strip and sheet. In a pane 600 high the strip takes 0 to
        // 64 and the sheet starts at 65 with a height of 535; the lower bound of 0 prevents a
        // negative height in a very low pane.
        return isEditor ? QRectF(b.x(), b.y() + p + 1, b.width(), std::max(0.0, b.height() - p - 1))
                        : QRectF(b.x(), b.y(), b.width(), p);
    }
    // The same calculation as in positionOfSplitter(), so the edges meet the splitter. At width
    // 800 and offset 0 the sheet is 400 wide and the viewer starts at 401 with a width of 399.
    const qint64 p = splitterPositionForOffset(storedOffset(splitter), qint64(b.width()));
    return isEditor ? QRectF(b.x(), b.y(), p, b.height())
                    : QRectF(b.x() + p + 1, b.y(), std::max(0.0, b.width() - p - 1), b.height());
}

QList<FunctionPaneContainerViewSplitterView *> BaseEditMediaSheetPane::subViewControllerSplittersForBounds(
    const QRectF &)
{
    if (!hasViewer())
        return {};
    auto *splitter = new FunctionPaneContainerViewSplitterView(
        splitterIdentifier(), FunctionPaneContainerViewSplitterView::Vertical, this);
    if (auto *container = qobject_cast<FunctionPaneContainerView *>(contentView())) {
        // The attached controller is the one on the far side of the splitter: the sheet below the
        // strip, or the viewer to the right. Its top or left edge, set further down, is therefore
        // the one that touches the splitter. If the container has no such controller, none is
        // attached.
        const QString attached = hasPlayerStripOnTop() ? editSheetName() : viewerSubViewName();
        if (BaseFunctionPaneContainerSubViewController *controller =
                container->functionPaneSubViewControllerWithName(attached))
            splitter->setAttachedSubViewControllerForVisualization(controller);
    }
    splitter->setAttachedSubViewControllerRectEdgeForVisualization(hasPlayerStripOnTop()
            ? FunctionPaneContainerViewSplitterView::MinYEdge
            : FunctionPaneContainerViewSplitterView::MinXEdge);
    return {splitter};
}

qint64 BaseEditMediaSheetPane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *,
    qint64 *, const QRectF &inBounds, FunctionPaneContainerView *)
{
    // A splitter with another identifier is answered with -1. The two limit pointers are left
    // untouched, because splitterPositionForOffset() applies the limits itself.
    if (!splitter || splitter->identifier() != splitterIdentifier())
        return -1;
    if (hasPlayerStripOnTop())
        return playerStripHeight;
    return splitterPositionForOffset(storedOffset(splitter), qint64(inBounds.width()));
}

void BaseEditMediaSheetPane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds)
{
    // The strip has a fixed height, so a drag changes nothing there.
    if (!splitter || splitter->identifier() != splitterIdentifier() || hasPlayerStripOnTop())
        return;
    const qint64 offset = offsetAfterDrag(storedOffset(splitter), delta, qint64(inBounds.width()));
    // This replaces the whole user info map; any other key stored in it would be lost.
    // storedOffset() reads the value back at the next layout.
    splitter->setUserInfo(QVariantMap {{QString::fromLatin1(EditMediaPaneKeys::SplitterOffsetKey), offset}});
}

QString BaseEditMediaSheetPane::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return editSheetName();
}

KeyValueCoding *BaseEditMediaSheetPane::objectToObserveForDisplayNameChange() const
{
    return mediaObject();
}

QStringList BaseEditMediaSheetPane::keysForObjectToObserveForDisplayNameChange() const
{
    return {titleKey};
}

void BaseEditMediaSheetPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    // The base class goes first, then the sheet is looked up inside the content view and filled.
    // Passing the record here is what makes the sheet build its blocks for this medium.
    if (EditSheetView *sheet = editSheetView())
        sheet->rebuildWithRootObject(mediaObject());
    countPaneUsage();
}

QList<ManagedObject *> BaseEditMediaSheetPane::objectsToAddToToDo() const
{
    BaseMedia *media = mediaObject();
    return media ? QList<ManagedObject *> {media} : QList<ManagedObject *>();
}

void BaseEditMediaSheetPane::teardown()
{
    // Disconnecting before the base class tears down keeps a late change report from reaching a
    // half-dismantled pane. The destructor disconnects again, which does nothing for a connection
    // already cut.
    disconnect(m_contextConnection);
    BaseFunctionPaneController::teardown();
}

QStringList BaseEditMediaSheetPane::contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *)
{
    // The kind's own title and information blocks come first, followed by the blocks shared by all
    // kinds.
    return titleAndInformationContentViewNames()
        + QStringList {QStringLiteral("SharedEditSheetContentSubView_MediaRelations"),
            QStringLiteral("SharedEditSheetContentSubView_LabelsContentView"),
            QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_SourcesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_ToDosContentView"),
            QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate")};
}

void BaseEditMediaSheetPane::editSheetViewRequestsSelectionOfObjct(EditSheetView *, ManagedObject *object)
{
    PathPaneContainerController *path = pathPaneContainerController();
    // Everything is checked before the path is touched, so a record without an editor leaves this
    // pane where it is.
    if (!path || !object || !ObjectEditDescriptions::hasEditorForObject(object))
        return;
    // The description is built before the removal, since this object may no longer exist
    // afterwards; from then on only local variables are used.
    const FunctionPaneDescription next = ObjectEditDescriptions::objectEditFunctionPaneDescription(object);
    // This pane may end when it leaves the path; the path controller is kept.
    QPointer<PathPaneContainerController> guardedPath(path);
    path->removeLastFunctionPane();
    if (guardedPath)
        guardedPath->appendFunctionPaneWithFunctionPaneDescription(next);
}

void BaseEditMediaSheetPane::editSheetViewRequestsEditForObject(EditSheetView *, ManagedObject *object)
{
    // Unlike a selection, an edit request does not take this pane off the path here.
    ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), object);
}

void BaseEditMediaSheetPane::editSheetViewDidDeleteCurrentRootObject(EditSheetView *, ManagedObject *)
{
    // The context may report the same deletion; whichever call comes second finds that this pane
    // is no longer last and returns.
    closePane();
}

float BaseEditMediaSheetPane::overridePercentageWithOfContentSubViewClass(const QString &className, qint64)
{
    // Labels take the full width of the sheet; other blocks get -1, which is no share of the
    // width.
    return className == QLatin1String("SharedEditSheetContentSubView_LabelsContentView") ? 1.0f : -1.0f;
}

void BaseEditMediaSheetPane::contextDidChange(const ObjectsChange &change)
{
    // The attribute is read directly, without the validity lookup behind mediaObject(), because
    // the record in question may be the one just deleted. It is only looked up in the set of
    // deleted objects.
    const QVariant object = functionPaneDescription().localFunctionPaneAttributes().value(
        QString::fromLatin1(MainWindowKeys::MediaObjectAttributeKey));
    auto *media = kvcObjectAs<ManagedObject>(object);
    if (media && change.deleted.contains(media))
        closePane();
}

void BaseEditMediaSheetPane::closePane()
{
    PathPaneContainerController *path = pathPaneContainerController();
    FunctionPaneDescriptionsContainer *container = path ? path->functionPaneDescriptionContainer() : nullptr;
    // removeLastFunctionPane() takes off whatever stands at the end, so the last description must
    // equal this pane's own. Without that comparison a repeated call would remove the pane below.
    // Nothing of this object may be used after the removal.
    if (!container || container->functionPaneDescriptions().isEmpty()
        || !(container->functionPaneDescriptions().last() == functionPaneDescription()))
        return;
    path->removeLastFunctionPane();
}
