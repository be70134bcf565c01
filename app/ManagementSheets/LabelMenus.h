#pragma once

#include <QList>

#include <functional>

class BaseObject;
class ManagedObjectContext;
class QAction;
class QMenu;
class QWidget;

// The menus of a database's labels: a plain list to choose from, or, for some objects, one that shows
// which labels they carry (on for all, mixed for some) and adds or removes a label on all of them.
class LabelMenus
{
public:
    LabelMenus() = delete;

    static constexpr int removeAllLabelsTag = 1000;

    // The labels by title, each item representing its label, tagged with its position from 1.
    static QMenu *labelMenuWithManagedObjectContext(ManagedObjectContext *context, QWidget *parent = nullptr);
    // The same with the state of each label for the objects; choosing an item adds the label to every
    // object, or removes it from every object when all carry it already. A remove-all item follows
    // when an object carries a listed label.
    static QMenu *labelMenuWithManagedObjectContext(
        ManagedObjectContext *context, const QList<BaseObject *> &forObjects, QWidget *parent = nullptr);
    // The same, followed by an item that runs editLabels (none: no item).
    static QMenu *labelMenuWithManagedObjectContext(ManagedObjectContext *context,
        const QList<BaseObject *> &forObjects, const std::function<void()> &editLabels,
        QWidget *parent = nullptr);

    // The item actions.
    static void labelItemClicked(QAction *item);
    static void removeAllLabels(QAction *item);
};
