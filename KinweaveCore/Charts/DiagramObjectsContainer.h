#pragma once

#include "platform/KeyValueCoding.h"

#include <QCborMap>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSizeF>

#include <optional>

class BaseDiagramObject;
class ManagedObjectContext;
class UndoManager;

// What a chart tells the views and editors that show it (each optional).
class DiagramObjectsContainerDelegateProtocol
{
public:
    virtual ~DiagramObjectsContainerDelegateProtocol() = default;
    // Objects were added, moved or changed their look; once for a whole bracket of changes.
    virtual void objectsPropertiesDidChange(const QSet<BaseDiagramObject *> &) { }
    // An object left the chart (it is still alive while this runs).
    virtual void objectHasBeenDeleted(BaseDiagramObject *) { }
    // The page grid changed: its settings, or the pages the objects need.
    virtual void pagesDidChange() { }
    virtual void printInfoDidChange() { }
};

// A chart: its objects in drawing order and how it is cut into printed pages.
//
// Pages form a grid of equal pages over the chart. A page is pageSize() printed points; on the chart
// it covers pageSize() × pageScalingFactor() chart units. The grid lies on a lattice of such pages
// anchored at the chart's origin, so pages stay where they are while objects move: it starts at the
// origin, or further left and down where objects reach, and holds at least the pages the user asked
// for across and down and as many more as the objects need. Pages are counted in reading order, row
// by row from the top-left page, from 0.
//
// Every object has a number on the chart (given when it is added), by which archives, undo and the
// docking lines find it. With an undo manager (the chart editor gives it one) adding, removing and
// changing objects is undoable; the chart owns the manager.
class DiagramObjectsContainer : public QObject, public KeyValueCoding
{
    Q_OBJECT
    // What the chart editor's inspector shows of the whole chart; announced after every reported
    // change while observed.
    Q_PROPERTY(int objectsCount READ objectsCount)
    Q_PROPERTY(int chartWidth READ chartWidth)
    Q_PROPERTY(int chartHeight READ chartHeight)
    Q_PROPERTY(int pagesCountX READ pagesCountX)
    Q_PROPERTY(int pagesCountY READ pagesCountY)
public:
    // Far more than anything that can be printed; it keeps a huge object on tiny pages from asking
    // for billions of pages.
    static constexpr int maximumPagesPerDirection = 1000;
    // The pages asked for across and down stay within what the page settings offer (a count from
    // an archive beyond it is cut to it), and fitting onto the pages adds rows down to as many.
    static constexpr int maximumUserEnteredPagesCount = 50;
    static constexpr int maximumFittedPagesCount = maximumUserEnteredPagesCount;

    explicit DiagramObjectsContainer(QObject *parent = nullptr);
    ~DiagramObjectsContainer() override;

    // The objects in the order they were added. The container owns them; an object belongs to one
    // chart.
    QList<BaseDiagramObject *> objects() const { return m_objects; }
    int objectsCount() const { return int(m_objects.size()); }
    // The size of what all objects cover, in whole chart units.
    int chartWidth() const;
    int chartHeight() const;
    QObject *asQObject() override { return this; }
    void addDiagramObject(BaseDiagramObject *object);
    // Adds the object at index of the order (the end when beyond it).
    void insertDiagramObject(BaseDiagramObject *object, qsizetype index);
    // Takes the object off the chart and destroys it. Docking lines lose their ends on it, and a
    // line left without a start or an end goes as well.
    void removeDiagramObject(BaseDiagramObject *object);
    void removeAllDiagramObjects();
    BaseDiagramObject *objectWithIdentifier(quint64 identifier) const;
    // Back to front: by z position, objects of the same position in the order they were added.
    QList<BaseDiagramObject *> zOrderedObjects() const;
    // What all objects cover, in chart coordinates (y grows upwards); null without objects.
    QRectF boundsForAllObjects() const;
    // What all objects' drawings cover (their shadows and line caps as well).
    QRectF boundsOfAllDrawings() const;
    // Moves every object so that the chart's middle, or its bottom-left corner, is the origin.
    void centerAllObjects();
    void moveAllObjectsToBottomLeft();

    // Changes made between beginChanges and the matching endChanges are reported to the delegates
    // once, at the end; brackets nest. Outside a bracket every change is reported as it happens.
    void beginChanges();
    void endChanges();
    bool isChanging() const { return m_changesDepth > 0; }
    // Delegates are not owned; each removes itself before it goes.
    void addDelegate(DiagramObjectsContainerDelegateProtocol *delegate);
    void removeDelegate(DiagramObjectsContainerDelegateProtocol *delegate);
    QList<DiagramObjectsContainerDelegateProtocol *> delegates() const { return m_delegates; }

    // The database the person boxes stand in, for reading objects back (undo, archives).
    ManagedObjectContext *managedObjectContext() const;
    void setManagedObjectContext(ManagedObjectContext *context);

    // Undo. The chart takes the manager (and drops one it had).
    UndoManager *undoManager() const;
    void setUndoManager(UndoManager *manager);
    // Whether a change made now goes onto the undo stack.
    bool isRegisteringUndo() const;
    // Records the object's state as it is now, so that undo brings it back.
    void objectWillChange(BaseDiagramObject *object);
    // Registers the undo that brings the object back to record, when it is no longer so.
    void registerUndoToRestoreObjectIfChanged(BaseDiagramObject *object, const QCborMap &record);

    // The archive (see DiagramObjectsContainerArchive): the whole chart, and a new chart from it.
    QByteArray data() const;
    // None, with a log line, for damaged data or data of a newer version.
    static DiagramObjectsContainer *containerFromData(
        const QByteArray &data, ManagedObjectContext *context = nullptr, QObject *parent = nullptr);

    // Paging. The page information is valid once paging is on with a page size and a positive
    // scaling factor.
    void setPaginationEnabled(bool enabled);
    bool paginationEnabled() const { return m_paginationEnabled; }
    bool paginationInformationIsValid() const;
    // pageSize in printed points; pageScalingFactor in chart units per printed point.
    void setPageSize(const QSizeF &pageSize, double pageScalingFactor, int userEnteredPagesCountX,
        int userEnteredPagesCountY);
    QSizeF pageSize() const { return m_pageSize; }
    double pageScalingFactor() const { return m_pageScalingFactor; }
    int userEnteredPagesCountX() const { return m_userEnteredPagesCountX; }
    int userEnteredPagesCountY() const { return m_userEnteredPagesCountY; }
    // The grid: the pages asked for, or more where the chart needs them.
    int pagesCountX() const;
    int pagesCountY() const;
    int requiredPagesCount() const;
    // The whole grid in chart coordinates.
    QRectF boundsForAllPages() const;
    // A page as the printed grid reads it: x as on the chart, y measured downwards from the grid's
    // top edge and offset by the grid's y, so that (R.x − P.x, R.y − P.y) is the page's place on the
    // printed sheet of all pages. Null for an index outside the grid.
    QRectF rectOfPageAtIndex(int index) const;
    // The part of the chart a page shows, in chart coordinates.
    QRectF displayRectOfPageAtIndex(int index) const;
    // The pages that some object reaches onto, in reading order.
    QList<int> indexNumbersOfPagesWithContent() const;
    // The page size becomes the printable part of the format's paper (the scaling and the counts
    // stay; a scaling that is none becomes 1), and the format is the one last printed with.
    void configurePageSettingsFromPrintInfo(const QPageLayout &printInfo);
    // Scales the chart onto the pages asked for and places it in their middle. With
    // increaseYPages the chart fills the pages across and takes as many rows down as its height
    // needs (at most maximumFittedPagesCount), which become the rows asked for; otherwise it fits
    // within the pages asked for both ways. Needs a page size; a chart without objects stays.
    void scaleToFitAllObjectsAndPagesOnUserEnteredPagesCountAndIncreaseYPagesToFitChart(bool increaseYPages);

    // The page settings are part of the chart: a change of them goes onto the undo stack as the
    // objects' changes do.
    bool omitEmptyPagesWhenPrintingOrExporting() const { return m_omitEmptyPages; }
    void setOmitEmptyPagesWhenPrintingOrExporting(bool omit);
    bool printPageNumber() const { return m_printPageNumber; }
    void setPrintPageNumber(bool print);
    bool printCutMarks() const { return m_printCutMarks; }
    void setPrintCutMarks(bool print);
    // How far neighbouring printed pages repeat each other's content, in printed points.
    double pageOverlapPoints() const { return m_pageOverlapPoints; }
    void setPageOverlapPoints(double points);

    // The page format the chart was last printed with; an invalid layout while it has none.
    QPageLayout lastUsedPrintInfo() const { return m_lastUsedPrintInfo; }
    void setLastUsedPrintInfo(const QPageLayout &printInfo);

    // A docking line was added or its ends moved to other objects.
    void dockingDidChange() { m_dockingIndex.reset(); }

private:
    friend class BaseDiagramObject;
    struct PageGrid
    {
        QRectF bounds;
        int countX = 1;
        int countY = 1;
        bool operator==(const PageGrid &other) const
        {
            return bounds == other.bounds && countX == other.countX && countY == other.countY;
        }
    };
    // While one lives, changes go onto no undo stack (undo itself, lines following their boxes).
    class UndoRegistrationSuppressor
    {
    public:
        explicit UndoRegistrationSuppressor(DiagramObjectsContainer *container);
        ~UndoRegistrationSuppressor();

    private:
        DiagramObjectsContainer *m_container;
    };

    // An object changed (its geometry as well, when geometry is set).
    void objectDidChange(BaseDiagramObject *object, bool geometry);
    void objectGeometryDidChange();
    void objectOrderDidChange();
    void reportChanges();
    void announceSummaryChanged();
    void tellPagesDidChange();
    void takeOut(BaseDiagramObject *object);
    const PageGrid &pageGrid() const;
    QSizeF pageSizeOnChart() const;
    // Everything of the paging a user sets, for undo.
    struct PageSettings
    {
        QSizeF pageSize;
        double pageScalingFactor = 1;
        int userEnteredPagesCountX = 1;
        int userEnteredPagesCountY = 1;
        bool omitEmptyPages = false;
        bool printPageNumber = false;
        bool printCutMarks = false;
        double pageOverlapPoints = 0;
        QPageLayout lastUsedPrintInfo;
        bool operator==(const PageSettings &other) const;
    };
    PageSettings pageSettings() const;
    void registerUndoToRestorePageSettingsIfChanged(const PageSettings &before);
    template<class T>
    void setPageSetting(T &setting, const T &value)
    {
        const PageSettings before = pageSettings();
        setting = value;
        registerUndoToRestorePageSettingsIfChanged(before);
    }
    void restorePageSettings(const PageSettings &settings);
    // Undo.
    void registerUndoToRestore(quint64 identifier, const QCborMap &record);
    void restoreObject(quint64 identifier, const QCborMap &record);
    void registerUndoToRemove(quint64 identifier);
    void registerUndoToInsert(const QCborMap &record, qsizetype index);
    // Docking lines.
    void followDockedLines(BaseDiagramObject *object);
    void detachDockedLines(quint64 identifier);
    const QMultiHash<quint64, quint64> &dockingIndex() const;

    QList<BaseDiagramObject *> m_objects;
    QHash<quint64, BaseDiagramObject *> m_objectsByIdentifier;
    quint64 m_nextIdentifier = 1;
    mutable std::optional<QList<BaseDiagramObject *>> m_zOrderedObjects;
    mutable std::optional<QRectF> m_boundsForAllObjects;
    mutable std::optional<PageGrid> m_pageGrid;
    // Docked object → the docking lines that end on it.
    mutable std::optional<QMultiHash<quint64, quint64>> m_dockingIndex;
    std::optional<PageGrid> m_reportedPageGrid;
    bool m_paginationEnabled = false;
    QSizeF m_pageSize;
    double m_pageScalingFactor = 1;
    int m_userEnteredPagesCountX = 1;
    int m_userEnteredPagesCountY = 1;
    bool m_omitEmptyPages = false;
    bool m_printPageNumber = false;
    bool m_printCutMarks = false;
    double m_pageOverlapPoints = 0;
    QPageLayout m_lastUsedPrintInfo;
    QList<DiagramObjectsContainerDelegateProtocol *> m_delegates;
    int m_changesDepth = 0;
    QSet<BaseDiagramObject *> m_changedObjects;
    bool m_hasPendingChanges = false;
    QPointer<ManagedObjectContext> m_context;
    QPointer<UndoManager> m_undoManager;
    int m_undoSuppressionDepth = 0;
    int m_followingDepth = 0;
};
