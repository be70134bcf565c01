/*
 * Builds menus of a context's labels and carries out the choices made in them. The three menu
 * builders stack: the plain list comes first, the second adds states and actions for given
 * objects, and the third appends an item for editing labels. Each item carries its label and
 * target objects through ModelMenuItem, and the click handlers read them back from there, so what
 * was deleted while the menu was open simply drops out.
 */
#include "app/ManagementSheets/LabelMenus.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/ManagementSheets/ModelMenuItem.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QAction>
#include <QCollator>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
QList<Label *> sortedLabels(ManagedObjectContext *context)
{
    QList<Label *> labels = context->objectsOfEntityAs<Label>(QStringLiteral("Label"));
    QCollator collator;
    // Stable, so labels with equal titles keep the order in which the context gave them.
    std::stable_sort(labels.begin(), labels.end(),
        [&collator](const Label *a, const Label *b) { return collator.compare(a->title(), b->title()) < 0; });
    return labels;
}

// The label's dot with a tick (on) or a bar (mixed) across it: a menu item has no mixed state.
QImage stateImage(const Label *label, int state)
{
    // QImage shares its data until written to, so painting below changes this copy and not the
    // label's own icon.
    QImage image = label->icon();
    if (state == ModelMenuItem::OffState)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Both marks run from x = 5 to 11 around the point (8, 8), the centre of an image 16 pixels
    // wide and high.
    if (state == ModelMenuItem::OnState) {
        QPainterPath tick;
        tick.moveTo(5, 8.2);
        tick.lineTo(7.2, 10.4);
        tick.lineTo(11, 5.6);
        painter.drawPath(tick);
    } else {
        painter.drawLine(QPointF(5, 8), QPointF(11, 8));
    }
    return image;
}

QList<ManagedObject *> asObjects(const QList<BaseObject *> &objects)
{
    // A QList of derived pointers does not convert to one of base pointers, so each is converted
    // singly. Null entries pass through; setRepresentedObjects() skips them.
    QList<ManagedObject *> result;
    for (BaseObject *object : objects)
        result.append(object);
    return result;
}

QList<BaseObject *> baseObjectsOf(const QAction *item)
{
    QList<BaseObject *> objects;
    for (ManagedObject *object : ModelMenuItem::representedObjects(item)) {
        if (auto *base = dynamic_cast<BaseObject *>(object))
            objects.append(base);
    }
    return objects;
}
} // namespace

QMenu *LabelMenus::labelMenuWithManagedObjectContext(ManagedObjectContext *context, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    if (!context)
        return menu;
    // Tags start at 1 because ModelMenuItem::tag() returns 0 for an item without one.
    int position = 0;
    for (Label *label : sortedLabels(context)) {
        QAction *item = menu->addAction(ModelMenuItem::menuIcon(label->icon()), label->title());
        ModelMenuItem::setRepresentedObject(item, label);
        ModelMenuItem::setTag(item, ++position);
    }
    return menu;
}

QMenu *LabelMenus::labelMenuWithManagedObjectContext(
    ManagedObjectContext *context, const QList<BaseObject *> &forObjects, QWidget *parent)
{
    QMenu *menu = labelMenuWithManagedObjectContext(context, parent);
    bool anyLabelCarried = false;
    for (QAction *item : menu->actions()) {
        auto *label = ModelMenuItem::representedObjectAs<Label>(item);
        if (!label)
            continue;
        // For three objects, none carrying the label gives off, two give mixed and three give on.
        qsizetype carrying = 0;
        for (BaseObject *object : forObjects) {
            if (object && object->assignedLabels().contains(label))
                ++carrying;
        }
        anyLabelCarried = anyLabelCarried || carrying > 0;
        int state = ModelMenuItem::OffState;
        // Testing for carriers first keeps an empty object list off; comparing the counts alone
        // would give 0 == 0 and show each label as on.
        if (carrying > 0)
            state = carrying == forObjects.size() ? ModelMenuItem::OnState : ModelMenuItem::MixedState;
        ModelMenuItem::setState(item, state);
        item->setCheckable(true);
        // A check mark can only say on or off, so mixed is left unchecked and told by the icon
        // instead.
        item->setChecked(state == ModelMenuItem::OnState);
        item->setIcon(ModelMenuItem::menuIcon(stateImage(label, state)));
        // Kept apart from the represented object, which stays the label: the click handler needs
        // both.
        ModelMenuItem::setRepresentedObjects(item, asObjects(forObjects));
        // The item is also the connection's context, so the connection ends with it. Qt toggles
        // the check mark on a click, but the handler does not look at it.
        QObject::connect(item, &QAction::triggered, item, [item] { labelItemClicked(item); });
    }
    if (anyLabelCarried) {
        menu->addSeparator();
        QAction *removeAll =
            menu->addAction(ApplicationTexts::mainTableText(QStringLiteral("_Label_RemoveAllLabels")));
        ModelMenuItem::setTag(removeAll, removeAllLabelsTag);
        ModelMenuItem::setRepresentedObjects(removeAll, asObjects(forObjects));
        QObject::connect(
            removeAll, &QAction::triggered, removeAll, [removeAll] { removeAllLabels(removeAll); });
    }
    return menu;
}

QMenu *LabelMenus::labelMenuWithManagedObjectContext(ManagedObjectContext *context,
    const QList<BaseObject *> &forObjects, const std::function<void()> &editLabels, QWidget *parent)
{
    QMenu *menu = labelMenuWithManagedObjectContext(context, forObjects, parent);
    // An empty std::function tests false, and calling one would throw.
    if (editLabels) {
        menu->addSeparator();
        QAction *edit =
            menu->addAction(ApplicationTexts::mainTableText(QStringLiteral("_Label_EditLabelsPopUpItem")));
        QObject::connect(edit, &QAction::triggered, edit, editLabels);
    }
    return menu;
}

void LabelMenus::labelItemClicked(QAction *item)
{
    auto *label = ModelMenuItem::representedObjectAs<Label>(item);
    const QList<BaseObject *> objects = baseObjectsOf(item);
    // Without objects all_of() below would be true, so the empty case ends here.
    if (!label || objects.isEmpty())
        return;
    // Worked out afresh instead of read from the item's state, since the assignments may have
    // changed since the menu was built. If two of three objects carry the label, it is added; once
    // all three do, the next choice removes it.
    const bool allCarry = std::all_of(objects.begin(), objects.end(),
        [label](const BaseObject *object) { return object->assignedLabels().contains(label); });
    for (BaseObject *object : objects) {
        if (allCarry)
            object->removeLabel(label);
        else
            object->addLabel(label);
    }
}

void LabelMenus::removeAllLabels(QAction *item)
{
    // Clears labels from the objects still alive, whether or not the menu listed those labels.
    for (BaseObject *object : baseObjectsOf(item))
        object->removeAllLabels();
}
