#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"

#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

SharedEditSheetObjectListContentSubView::SharedEditSheetObjectListContentSubView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetListContentSubView(sheet, contentView)
{
    auto update = [this](ManagedObject *, const QString &) {
        updateRows();
    };
    m_rootWatch = new ObjectsChangeObserver(this, update, this);
    m_rowsWatch = new ObjectsChangeObserver(this, update, this);
}

SharedEditSheetObjectListContentSubView::~SharedEditSheetObjectListContentSubView() = default;

void SharedEditSheetObjectListContentSubView::watchRootObject(ManagedObject *root, const QStringList &keys)
{
    if (root)
        m_rootWatch->setObjectsToObserve({root}, keys);
}

void SharedEditSheetObjectListContentSubView::watchRows(
    const QList<ManagedObject *> &rows, const QStringList &keys)
{
    m_rowsWatch->flushObservedObjects();
    m_rowsWatch->setObjectsToObserve(rows, keys);
}

bool SharedEditSheetObjectListContentSubView::isReadOnly()
{
    EditSheetViewContentView *content = editSheetViewContentView();
    return content && content->isInReadOnlyMode();
}

ImagePopUpButton *SharedEditSheetObjectListContentSubView::optionsButtonForRow(const QVariant &object)
{
    auto *button = new ImagePopUpButton(
        QRect(0, 0, 16, 16), BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditSheetOptionsButton")));
    button->setImagePopUpButtonDelegate(this);
    button->setUserData(object);
    return button;
}

void SharedEditSheetObjectListContentSubView::requestEditOfObject(ManagedObject *object)
{
    EditSheetView *sheet = editSheetView();
    EditSheetViewDelegate *delegate = sheet ? sheet->editSheetViewDelegate() : nullptr;
    if (delegate && object && object->isAlive())
        delegate->editSheetViewRequestsEditForObject(sheet, object);
}

QString SharedEditSheetObjectListContentSubView::countString(qsizetype count)
{
    return count > 0 ? QString::number(count) : QString();
}

void SharedEditSheetObjectListContentSubView::reloadRowsAnnouncingCount(const std::function<void()> &refill)
{
    emit countDisplayStringWillChange();
    refill();
    reloadData();
    noteCountDisplayStringHasChanged();
    emit countDisplayStringDidChange();
}

void SharedEditSheetObjectListContentSubView::teardown()
{
    for (ObjectsChangeObserver *watch : {m_rootWatch, m_rowsWatch}) {
        watch->setTarget(nullptr);
        watch->flushObservedObjects();
    }
    BaseEditSheetListContentSubView::teardown();
}
