/*
 * Shows the state of one object as an image and changes that state through a menu. The object is
 * asked for once, in the constructor, and its keys are observed; painting reads the current values
 * each time, so an edit only has to change the object and the observer brings the repaint. A left
 * click builds a new menu, whose actions call back into the toggle, start person and selection
 * methods. Teardown ends the observing and clears the object, after which the queries answer false
 * and the edits do nothing.
 */
#include "app/EditSheets/BaseLargeTitleContentSubViewBookmarkHeaderView.h"

#include "app/EditSheets/BaseLargeTitleContentSubView.h"
#include "app/EditSheets/EditSheetGeometry.h"
#include "app/EditSheets/EditSheetHoverTracking.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/Localization.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <memory>

namespace {

const char textTable[] = "SharedEditSheetContentSubViews";
const QString bookmarkedKey = QStringLiteral("isBookmarked");
const QString privateKey = QStringLiteral("isPrivate");
const QString startPersonKey = QStringLiteral("isStartPerson");

QIcon iconOfSize20(const QImage &image)
{
    if (image.isNull())
        return QIcon();
    return QIcon(QPixmap::fromImage(BRDrawing_ImagesHelper::scalePlatformImage(image, QSizeF(20, 20))));
}

// The kind icon a menu shows beside an object.
QImage objectIcon(const ManagedObject *object)
{
    // The first matching row wins. An object of another kind gets a null image, which iconOfSize20
    // turns into an empty icon, so its menu entry has text only.
    static const struct
    {
        const char *entity;
        const char *image;
    } icons[] = {{"Person", "Person"}, {"Family", "Family"}, {"Source", "Source"}, {"BaseMedia", "Media"},
        {"Place", "EditPlaceMaskIcon"}, {"ToDo", "EditToDoMaskIcon"}};
    for (const auto &icon : icons)
        if (object->isKindOfEntity(QString::fromLatin1(icon.entity)))
            return BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(icon.image));
    return QImage();
}

// The soft shadow under the header images: black at 0.15, half a point right and down.
void drawWithShadow(QPainter &painter, const QImage &image, const QRectF &rect, qreal opacity)
{
    const QImage shadow = BRDrawing_ImagesHelper::createColorFilledImage(image, QColor(0, 0, 0));
    painter.setOpacity(0.15);
    painter.drawImage(rect.translated(0.5, 0.5), shadow);
    painter.setOpacity(opacity);
    painter.drawImage(rect, image);
    // Opacity is painter state, so it is put back to full for whatever is drawn next.
    painter.setOpacity(1.0);
}

} // namespace

BaseLargeTitleContentSubViewBookmarkHeaderView::BaseLargeTitleContentSubViewBookmarkHeaderView(
    BaseLargeTitleContentSubView *subView)
    : BaseLargeTitleContentSubViewHeaderView(subView)
    , m_objectToBookmark(subView ? subView->objectToBookmark() : nullptr)
{
    m_boundsTrackingArea = new EditSheetHoverTracking(this, [this](bool inside) {
        m_mouseIsInside = inside;
        update();
    });
    if (!m_objectToBookmark)
        return;
    QStringList keys {bookmarkedKey, privateKey};
    if (dynamic_cast<Person *>(m_objectToBookmark))
        keys.append(startPersonKey);
    // The object pointer is raw: the second callback clears it, and the other methods test it for
    // null before use. A change to an observed key needs no more than a repaint, because no state
    // is kept here.
    for (const QString &key : keys)
        m_objectToBookmark->addObserver(
            key, this, [this] { update(); }, [this] { m_objectToBookmark = nullptr; });
}

BaseLargeTitleContentSubViewBookmarkHeaderView::~BaseLargeTitleContentSubViewBookmarkHeaderView()
{
    teardown();
}

void BaseLargeTitleContentSubViewBookmarkHeaderView::teardown()
{
    // The title block calls this and the destructor calls it again; the second run finds the
    // pointer already null.
    KeyValueCoding::removeObserversOwnedBy(this);
    m_objectToBookmark = nullptr;
}

bool BaseLargeTitleContentSubViewBookmarkHeaderView::isBookmarked() const
{
    return m_objectToBookmark && m_objectToBookmark->valueForKey(bookmarkedKey).toBool();
}

bool BaseLargeTitleContentSubViewBookmarkHeaderView::isPrivate() const
{
    return m_objectToBookmark && m_objectToBookmark->valueForKey(privateKey).toBool();
}

bool BaseLargeTitleContentSubViewBookmarkHeaderView::isStartPerson() const
{
    // dynamic_cast gives null both for a null pointer and for an object that is not a Person, so
    // either case answers false.
    const auto *person = dynamic_cast<const Person *>(m_objectToBookmark);
    return person && person->isStartPerson();
}

QString BaseLargeTitleContentSubViewBookmarkHeaderView::imageNameForState() const
{
    // Two flags choose among four images. The private state has no image of its own, since
    // paintEvent draws the lock on top.
    const bool start = isStartPerson();
    const bool bookmarked = isBookmarked();
    if (start)
        return bookmarked ? QStringLiteral("EditSheetViewBookmarkStartPerson.png")
                          : QStringLiteral("EditSheetViewNoBookmarkStartPerson.png");
    return bookmarked ? QStringLiteral("EditSheetViewBookmarkNoStartPerson.png")
                      : QStringLiteral("EditSheetViewNoBookmarkNoStartPerson.png");
}

void BaseLargeTitleContentSubViewBookmarkHeaderView::paintEvent(QPaintEvent *)
{
    const QImage image = BRDrawing_ImagesHelper::imageNamed(imageNameForState());
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // In the 76 by 100 header the picture gets at most 68 by 92. The margin of 4 leaves room for
    // the lock, which starts 4 above the picture.
    const QRect fitted = EditSheetGeometry::integral(BRDrawing_GeometryHelper::fittedRectInBounds(
        QRectF(rect()).adjusted(4, 4, -4, -4), BRDrawing_ImagesHelper::sizeOfPlattformImage(image)));
    drawWithShadow(painter, image, fitted, m_mouseIsInside ? 0.9 : 1.0);
    if (isPrivate()) {
        // The lock overlaps the picture's top right corner.
        const QImage lock = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("IsPrivateLockIcon.png"));
        painter.setOpacity(0.9);
        painter.drawImage(QRectF(fitted.x() + fitted.width() - 16, fitted.y() - 4, 24, 24), lock);
    }
}

QList<ManagedObject *> BaseLargeTitleContentSubViewBookmarkHeaderView::bookmarkedObjectsOfSameEntity() const
{
    // Without an object or a context the list is empty, and the submenu then shows its single
    // disabled entry.
    ManagedObjectContext *context = m_objectToBookmark ? m_objectToBookmark->managedObjectContext() : nullptr;
    if (!context)
        return {};
    FetchRequest request(m_objectToBookmark->entityName());
    request.predicate = Predicate::predicateWithFormat(QStringLiteral("isBookmarked==1"));
    return context->executeFetchRequest(request);
}

QMenu *BaseLargeTitleContentSubViewBookmarkHeaderView::newBookmarkMenu()
{
    // Labels and entries follow the state at this moment and are not updated later, so
    // mousePressEvent builds a new menu for each click.
    auto *menu = new QMenu;
    menu->addAction(L(textTable, isBookmarked() ? "_RemoveBookmarkMenuItem" : "_AddBookmarkMenuItem"), this,
        &BaseLargeTitleContentSubViewBookmarkHeaderView::toggleBookmark);
    auto *person = dynamic_cast<Person *>(m_objectToBookmark);
    // The entry is left out for a person who already is the start person.
    if (person && person->managedObjectContext() && person->managedObjectContext()->startPerson() != person)
        menu->addAction(L(textTable, "_SetStartPersonMenuItem"), this,
            &BaseLargeTitleContentSubViewBookmarkHeaderView::setStartPerson);
    menu->addSeparator();
    menu->addAction(L(textTable, isPrivate() ? "_MarkAsNotPrivateMenuItem" : "_MarkAsPrivateMenuItem"), this,
        &BaseLargeTitleContentSubViewBookmarkHeaderView::togglePrivate);
    menu->addSeparator();
    QMenu *bookmarks =
        menu->addMenu(iconOfSize20(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BookmarkedIcon"))),
            L(textTable, "_BookmarksMenuItem"));
    const QList<ManagedObject *> objects = bookmarkedObjectsOfSameEntity();
    for (ManagedObject *object : objects) {
        const auto *record = dynamic_cast<const BaseObject *>(object);
        const QString title = record ? record->objectDescription()
                                     : object->valueForKey(QStringLiteral("objectDescription")).toString();
        QAction *item = bookmarks->addAction(iconOfSize20(objectIcon(object)), title);
        // The object travels in the action's data, and selectObject takes it out again. With the
        // header as the connection's context, Qt drops the connection when the header is deleted,
        // so a menu that outlives it calls nothing.
        item->setData(kvcVariant(object));
        connect(item, &QAction::triggered, this, [this, item] { selectObject(item); });
    }
    if (objects.isEmpty())
        bookmarks->addAction(L(textTable, "_NoBookmarksFoundMenuItem"))->setEnabled(false);
    return menu;
}

void BaseLargeTitleContentSubViewBookmarkHeaderView::mousePressEvent(QMouseEvent *event)
{
    // Accepted before the checks, so that a press that opens no menu does not go on to the parent
    // either.
    event->accept();
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())
        || !m_objectToBookmark)
        return;
    EditSheetView *sheet = subView() ? subView()->editSheetView() : nullptr;
    if (!sheet || sheet->isInReadOnlyMode())
        return;
    // The menu is not the header's child: a choice in it may take the header away while it is open.
    std::unique_ptr<QMenu> menu(newBookmarkMenu());
    // exec runs its own event loop until the menu closes, and a choice may tear this header down
    // meanwhile, so no member is used after it. The unique_ptr then deletes the menu with its
    // submenu and actions.
    menu->exec(event->globalPosition().toPoint());
}

// Changes only the value; the observer set up in the constructor asks for the repaint.
void BaseLargeTitleContentSubViewBookmarkHeaderView::toggleBookmark()
{
    if (m_objectToBookmark)
        m_objectToBookmark->setValueForKey(QVariant(!isBookmarked()), bookmarkedKey);
}

void BaseLargeTitleContentSubViewBookmarkHeaderView::togglePrivate()
{
    if (m_objectToBookmark)
        m_objectToBookmark->setValueForKey(QVariant(!isPrivate()), privateKey);
}

void BaseLargeTitleContentSubViewBookmarkHeaderView::setStartPerson()
{
    auto *person = dynamic_cast<Person *>(m_objectToBookmark);
    // The start person is set through the context, the same place newBookmarkMenu asks for the
    // current one.
    if (person && person->managedObjectContext())
        person->managedObjectContext()->setStartPerson(person);
}

void BaseLargeTitleContentSubViewBookmarkHeaderView::selectObject(QAction *item)
{
    auto *object = item ? dynamic_cast<ManagedObject *>(kvcObject(item->data())) : nullptr;
    EditSheetView *sheet = subView() ? subView()->editSheetView() : nullptr;
    // The delegate may answer by showing another object, which tears this header down, so this
    // call stays the last step.
    if (object && sheet && sheet->editSheetViewDelegate())
        sheet->editSheetViewDelegate()->editSheetViewRequestsSelectionOfObjct(sheet, object);
}
