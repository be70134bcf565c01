#pragma once

#include "app/Controls/AquaSelectionOutlineView.h"
#include "app/FunctionPanes/View/Globe/OSMPinController.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include "KinweaveCore/Model/Predicates/Predicate.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>

struct ObjectsChange;
class OSMOpenGLView;
class Person;
class VirtualGlobePane_PersonSelection;

// The rows of the person list: the all-persons record, then one record a person; each record's
// children are its event wrappers.
class OSMPersonSelectionModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int RecordRole = Qt::UserRole + 1;
    static constexpr int EventRole = Qt::UserRole + 2;

    explicit OSMPersonSelectionModel(VirtualGlobePane_PersonSelection *owner);

    void reload() { beginResetModel(), endResetModel(); }
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &) const override { return 1; }
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    PersonEventsDictPtr recordAt(const QModelIndex &index) const;
    OSMObjectPtr eventAt(const QModelIndex &index) const;
    QModelIndex indexForRecord(const PersonEventsDictPtr &record) const;
    QModelIndex indexForEvent(const PersonEventsDictPtr &record, const OSMObjectPtr &event) const;

private:
    PersonEventsDictPtr recordOfRow(int row) const;
    VirtualGlobePane_PersonSelection *m_owner;
};

// A record row: the person's gender icon and name, and a badge with the number of its events.
class OSMPersonCell
{
public:
    static void draw(
        QPainter *painter, const QRectF &frame, const PersonEventsDict &record, bool highlighted);
    static QString nameOf(const PersonEventsDict &record);
};

// An event row: the event type's icon, the date in bold and the description below it.
class OSMEventCell
{
public:
    static qreal heightOfCellForDate(const QString &date, const QString &eventDescription, qreal width);
    static QRectF iconRectForCellFrame(const QRectF &frame) { return {frame.x() + 22, frame.y(), 16, 16}; }
    static void draw(QPainter *painter, const QRectF &frame, ManagedObject *event, bool highlighted);
    static QFont dateFont();
    static QFont eventDescriptionFont();
};

class OSMPersonSelectionDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The outline of the person list: a disclosure triangle left of each record row, a hairline above
// it, event rows on white and drawn across the whole width (no indentation).
class OSMPersonSelectionOutlineView : public AquaSelectionOutlineView
{
    Q_OBJECT
public:
    explicit OSMPersonSelectionOutlineView(QWidget *parent = nullptr);

    // The width left of a record row for its disclosure triangle.
    static constexpr int triangleIndentation = 14;

protected:
    void drawRow(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A record's disclosure triangle: the pictures "OSMTriangleOff" (closed) and "OSMTriangleOn".
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
};

// The right part of the globe pane: the persons with events at places that have coordinates, and
// what is chosen there is what the globe shows. Row 0 stands for all persons; a person row for that
// person; an event row for that single event, which the globe turns to. A search narrows the
// persons by name or event place; the pane's time frame may narrow the events.
class VirtualGlobePane_PersonSelection : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    static constexpr int rebuildDelayMs = 10;

    explicit VirtualGlobePane_PersonSelection(FunctionPaneContainerView *functionPaneContainerView);
    ~VirtualGlobePane_PersonSelection() override;

    bool manuallyCreateContentView() override;
    bool showHeaderTab() const override { return false; }
    QString subViewDisplayName() const override;
    void subViewDidAddToContainerView() override;
    void teardown() override;

    void setup();
    // Lists again 0.01 s after the last of a row of requests.
    Q_INVOKABLE void rebuild();
    void searchStringChanged();
    void selectEvent(const OSMObjectPtr &event, const OSMObjectPtr &person);
    PersonEventsDictPtr dictionaryForPerson(const OSMObjectPtr &person) const;

    // What a build lists: set A (the person rows), set B (what the globe gets with the all-persons
    // row) and the all-persons record with set B's events.
    struct Lists
    {
        QList<PersonEventsDictPtr> personDicts, allPersonDicts;
        PersonEventsDictPtr allEventObjectsDict;
    };
    // Every listed person of a time frame with their events, which a search only narrows: kept
    // between keystrokes so that a search filters the rows instead of listing them again.
    struct Listing
    {
        ManagedObjectContext *context = nullptr;
        bool onlyInTimeFrame = false;
        int minYear = 0, maxYear = 0;
        QList<PersonEventsDictPtr> personDicts, allPersonDicts;
        // All events by date, each with its person's index in the lists.
        std::vector<std::pair<qsizetype, OSMObjectPtr>> allEvents;
    };
    using ListingPtr = std::shared_ptr<const Listing>;
    // The persons matching the search with their events at places with coordinates (within the
    // years from 1 January of minYear to 1 January of maxYear when onlyInTimeFrame), by name. With
    // kept, a listing of the same context and time frame held there is narrowed instead of made
    // anew, and the one used is left there.
    static Lists buildLists(ManagedObjectContext *context, const QString &searchText, bool onlyInTimeFrame,
        int minYear, int maxYear, ListingPtr *kept = nullptr);

    // One search term: it matches the persons whose name holds it and those with an own event at a
    // place whose name holds it, ignoring case and diacritics.
    struct SearchTerm
    {
        QString term;
        Predicate byPlace;
    };
    // The terms of the search text: none for an empty text; one a distinct term, longest first.
    static QList<SearchTerm> compoundSearchFetchPredicates(const QString &text);
    // The persons matching every term, by name; all persons without terms.
    static QList<ManagedObject *> searchPersons(ManagedObjectContext *context, const QString &text);
    // The persons matching every one of the terms (at least one), in no order.
    static QSet<ManagedObject *> personsMatching(
        ManagedObjectContext *context, const QList<SearchTerm> &terms);
    static QStringList searchTerms(const QString &text);

    const QList<PersonEventsDictPtr> &personDicts() const { return m_personDicts; }
    const QList<PersonEventsDictPtr> &allPersonDicts() const { return m_allPersonDicts; }
    PersonEventsDictPtr allEventObjectsDict() const { return m_allEventObjectsDict; }
    PersonEventsDictPtr lastSelectedPersonDict() const { return m_lastSelectedPersonDict; }
    OSMOpenGLView *openGLView() const;
    OSMPersonSelectionOutlineView *personOutlineView() const { return m_outline; }
    QLineEdit *searchField() const { return m_searchField; }
    OSMPersonSelectionModel *model() const { return m_model; }

private:
    void setupDataSource();
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void applySelectionRule();
    void handleSingleEventSelectionForEventObject(const OSMObjectPtr &event);
    void handleMultiplePersonSelection();
    void doubleClicked(const QModelIndex &index);
    void objectsDidChange(const ObjectsChange &change);
    void showOnGlobe(const QList<PersonEventsDictPtr> &records);
    OSMPinController *pinController() const;

    QPointer<OSMPersonSelectionOutlineView> m_outline;
    QPointer<QLineEdit> m_searchField;
    OSMPersonSelectionModel *m_model;
    QList<PersonEventsDictPtr> m_personDicts;
    QList<PersonEventsDictPtr> m_allPersonDicts;
    PersonEventsDictList m_allPersonDictsList;
    PersonEventsDictPtr m_allEventObjectsDict;
    PersonEventsDictPtr m_lastSelectedPersonDict;
    QModelIndexList m_currentSelection;
    bool m_adjustingSelection = false;
    QMetaObject::Connection m_contextConnection;
    ListingPtr m_listing;
};
