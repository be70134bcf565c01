#pragma once

#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QRectF>
#include <QSet>
#include <QSizeF>

#include <optional>

class BaseDiagramObject;

// What a chart tells the views and editors that show it (each optional).
class DiagramObjectsContainerDelegateProtocol
{
public:
    virtual ~DiagramObjectsContainerDelegateProtocol() = default;
    // Objects were added, moved or changed their look; once for a whole bracket of changes.
    virtual void objectsPropertiesDidChange(const QSet<BaseDiagramObject *> &) { }
    // An object left the chart (it is still alive while this runs).
    virtual void objectHasBeenDeleted(BaseDiagramObject *) { }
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
class DiagramObjectsContainer : public QObject
{
    Q_OBJECT
public:
    // Far more than anything that can be printed; it keeps a huge object on tiny pages from asking
    // for billions of pages.
    static constexpr int maximumPagesPerDirection = 1000;

    explicit DiagramObjectsContainer(QObject *parent = nullptr);
    ~DiagramObjectsContainer() override;

    // The objects in the order they were added. The container owns them; an object belongs to one
    // chart.
    QList<BaseDiagramObject *> objects() const { return m_objects; }
    void addDiagramObject(BaseDiagramObject *object);
    // Takes the object off the chart and destroys it.
    void removeDiagramObject(BaseDiagramObject *object);
    void removeAllDiagramObjects();
    // Back to front: by z position, objects of the same position in the order they were added.
    QList<BaseDiagramObject *> zOrderedObjects() const;
    // What all objects cover, in chart coordinates (y grows upwards); null without objects.
    QRectF boundsForAllObjects() const;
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

    bool omitEmptyPagesWhenPrintingOrExporting() const { return m_omitEmptyPages; }
    void setOmitEmptyPagesWhenPrintingOrExporting(bool omit) { m_omitEmptyPages = omit; }
    bool printPageNumber() const { return m_printPageNumber; }
    void setPrintPageNumber(bool print) { m_printPageNumber = print; }
    bool printCutMarks() const { return m_printCutMarks; }
    void setPrintCutMarks(bool print) { m_printCutMarks = print; }
    // How far neighbouring printed pages repeat each other's content, in printed points.
    double pageOverlapPoints() const { return m_pageOverlapPoints; }
    void setPageOverlapPoints(double points) { m_pageOverlapPoints = points; }

    // The page format the chart was last printed with; an invalid layout while it has none.
    QPageLayout lastUsedPrintInfo() const { return m_lastUsedPrintInfo; }
    void setLastUsedPrintInfo(const QPageLayout &printInfo);

private:
    friend class BaseDiagramObject;
    struct PageGrid
    {
        QRectF bounds;
        int countX = 1;
        int countY = 1;
    };
    // An object changed (its geometry as well, when geometry is set).
    void objectDidChange(BaseDiagramObject *object, bool geometry);
    void objectGeometryDidChange();
    void objectOrderDidChange();
    void reportChanges();
    void takeOut(BaseDiagramObject *object);
    const PageGrid &pageGrid() const;
    QSizeF pageSizeOnChart() const;

    QList<BaseDiagramObject *> m_objects;
    mutable std::optional<QList<BaseDiagramObject *>> m_zOrderedObjects;
    mutable std::optional<QRectF> m_boundsForAllObjects;
    mutable std::optional<PageGrid> m_pageGrid;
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
};
