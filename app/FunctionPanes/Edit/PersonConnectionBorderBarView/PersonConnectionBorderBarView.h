#pragma once

#include "app/EditSheets/BaseEditSheetBorderBarView.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class BasePersonConnectionBorderBarViewSubView;
class ConnectionPersonConnectionBorderBarViewSubView;
class Family;
class ManagedObject;
class ManagedObjectContext;
class Person;
class PersonConnectionBorderBarTextSubView;
class PersonConnectionBorderBarViewSubView;
class PlaceholderPersonConnectionBorderBarViewSubView;
class QAction;
class QMenu;

// A bar of relatives above or below an editor's sheet: a row of tiles, one per relative, with
// placeholders for relatives that can be added, lines between them, hover buttons and a menu of
// actions on each tile. This base keeps the tiles registered with the bar (which alone give its
// height), watches the families of one person, and holds what every bar of relatives does alike:
//
// - A bar never rebuilds in place: to show changed relations it asks its sheet for new bars
//   (replaceBorderBars). Changes of the watched families come in coalesced, one report a tenth of a
//   second after the first of them.
// - Read-only, a bar makes no placeholders, menus or buttons that add relatives, and its person tiles
//   offer no quick editor.
// - Menu items name the objects they act on by identifier (representedObjects), so an item that
//   outlives its person or family does nothing.
// - New relatives join their families through the one routine of the model (RelativeCreation); the
//   bars open no undo group, so each action is one step of the context's undo history.
class PersonConnectionBorderBarView : public BaseEditSheetBorderBarView
{
    Q_OBJECT
public:
    explicit PersonConnectionBorderBarView(EditSheetView *sheet);
    ~PersonConnectionBorderBarView() override;

    // Registers a tile once: lines go below every tile the bar has, other tiles on top.
    void addPersonConnectionBorderBarSubView(BasePersonConnectionBorderBarViewSubView *tile);
    void removePersonConnectionBorderBarSubView(BasePersonConnectionBorderBarViewSubView *tile);
    const QList<QPointer<BasePersonConnectionBorderBarViewSubView>> &subViews() const { return m_subViews; }

    // The bottom of the registered tiles that are shown, plus the bottom spacing; 0 without tiles.
    qint64 requiredHeightForWidth(qint64 width) override;
    qint64 bottomSpacing() const { return m_bottomSpacing; }
    void setBottomSpacing(qint64 spacing) { m_bottomSpacing = spacing; }

    // The watch on a person's families (man, woman, children, marriage date) and on the person's
    // own lists of families; watching again adds nothing.
    void observeAllFamiliesOfPersonForChanges(Person *person);
    void removeAllObservers();
    bool isFamilyChangeReportPending() const;
    int observedFamilyCount() const { return int(m_familiesCurrentlyObserved.size()); }
    int observedPersonCount() const { return int(m_personsCurrentlyObserved.size()); }
    // The report after a coalesced change; nothing here.
    virtual void observedPersonFamilyDidChange() { }

    // Discards this bar and its partner and builds both anew from the model.
    void replaceBorderBars();
    bool isReadOnly() const;
    // A rectangle of the bar in the sheet's coordinates, where a new sheet flies in from.
    QRectF rectInEditSheet(const QRectF &rect) const;
    // The database of the bar's person or family.
    virtual ManagedObjectContext *managedObjectContext() const;

    void teardown() override;

    // The objects of an item made by addMenuItem (names to identifiers), alive ones only.
    QVariantMap representedObjects(const QAction *item) const;
    Person *representedPerson(const QAction *item, const char *key = "person") const;
    Family *representedFamily(const QAction *item, const char *key = "family") const;
    static constexpr char representedObjectsProperty[] = "kwRepresentedObjects";

protected:
    // Tiles of this bar.
    PersonConnectionBorderBarViewSubView *newPersonTile(Person *person, qint64 role);
    PlaceholderPersonConnectionBorderBarViewSubView *newPlaceholderTile(const QString &text);
    ConnectionPersonConnectionBorderBarViewSubView *newConnectionTile();
    PersonConnectionBorderBarTextSubView *newTextTile(const QString &text);

    // A menu item titled from the table, named after its action (objectName), acting on objects
    // ({"person": …, "family": …}); the action runs with the item.
    QAction *addMenuItem(QMenu *menu, const QString &title, const char *actionName,
        const QList<std::pair<const char *, ManagedObject *>> &objects,
        std::function<void(QAction *)> action);

    // The persons popover for choosing an existing person, attached to anchor; the commit runs with
    // the chosen person.
    void chooseExistingPerson(
        QWidget *anchor, const QList<Person *> &filteredPersons, std::function<void(Person *chosen)> commit);

    // Whether a family's editor is part of the program (its items are off otherwise).
    static bool canEditFamily(Family *family);
    void requestEditForObject(ManagedObject *object);

private:
    void observedValueDidChange();
    void delayedObservedPersonFamilyDidChange();

    QList<QPointer<BasePersonConnectionBorderBarViewSubView>> m_subViews;
    QList<Family *> m_familiesCurrentlyObserved;
    QList<Person *> m_personsCurrentlyObserved;
    QList<int> m_observations;
    qint64 m_bottomSpacing = 0;
};
