#pragma once

#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/FunctionPanes/Edit/Merge/MergeContentView.h"
#include "app/Lists/SectionedListBaseCellView.h"

#include <QFont>
#include <QPointer>
#include <QSize>

#include <memory>

class AquaSelectionContextualTableView;
class EditSheetView;
class InteractiveTreeView;
class MapKitView;
class QAbstractItemModel;
class QItemSelection;

// A row of the candidate lists of the merge questions: the object's name and a date under it, drawn
// by one cell object for every row. A score bar, when the row has one, sits left of the texts.
// Setting the texts lays the cell out again, so a cell that paints row after row never keeps the
// placement of the row before.
class MergeComparisonCellView : public SectionedListBaseCellView
{
public:
    static constexpr int cellHeight() { return 40; }
    static constexpr int scoreBarWidth = 50;
    static constexpr int scoreBarHeight = 16;

    explicit MergeComparisonCellView(bool showsScore);

    int height() const override { return cellHeight(); }
    void setTexts(const QString &mainText, const QString &additionalText);
    // 0 to 1; drawn only by cells that show a score.
    void setScore(double score) { m_score = score; }
    double score() const { return m_score; }
    bool showsScore() const { return m_showsScore; }
    TextField &mainInfoTextField() { return textField(); }
    TextField &additionalInfoTextField() { return m_additional; }
    QRect scoreBarFrame() const { return m_scoreBarFrame; }

    void layoutSectionedListBaseCellView() override;
    void paintRow(QPainter *painter) const;

protected:
    void backgroundStyleChanged() override;

private:
    bool m_showsScore;
    double m_score = 0;
    TextField m_additional;
    QRect m_scoreBarFrame;
};

// What the two merge questions share: the object to merge at the left (header, an editor above, a
// tree view or another view below), the list of candidates of the open database in the middle, and
// the selected candidate at the right, or a hint to select one. The list takes floor(30 % of the
// width); the two sides share the rest, the right one as wide as the left one or one narrower.
// Every editor in it shows its object read-only.
class MergeComparisonView : public MergeContentView, public EditSheetViewDelegate
{
    Q_OBJECT
public:
    static constexpr float possibleObjectsTableViewWidthFraction = 0.3f;
    static constexpr int separatorWidth = 1;
    static constexpr int headerTextInsetWidth = 4;
    static constexpr int headerTextInsetHeight = 8;
    static constexpr int descriptionTextInset = 8;

    MergeComparisonView(const QRect &frame, MergeController *controller, QWidget *parent = nullptr);
    ~MergeComparisonView() override;

    // The column rule for a width.
    static int possibleObjectsTableViewWidth(int width);
    static int leftColumnWidth(int width);
    static int rightColumnWidth(int width);
    static int rightSectionWidth(int width);

    virtual QString objectToMergeHeaderText() const { return QStringLiteral("NOT SET"); }
    virtual QString possiblyMatchingObjectsHeaderText() const { return QStringLiteral("NOT SET"); }
    virtual QString selectPossiblyMatchingObjectDescription() const { return QStringLiteral("NOT SET"); }
    // Without them the editors take the whole height.
    virtual bool usesBottomContainers() const { return true; }
    // The select-correct step splits its sides even when a corner stays empty.
    virtual bool alwaysDrawsContainerSeparators() const { return false; }

    int headerHeight() const;
    int innerContentHeight() const { return height() - headerHeight(); }
    int topContainerViewHeight() const;
    int bottomContainerViewHeight() const;
    bool showsSelectDescription() const { return m_showSelectDescription; }
    // Where the hint is drawn (empty while a candidate is selected).
    QRect selectDescriptionRect() const;

    AquaSelectionContextualTableView *possibleObjectsTableView() const;
    QWidget *topContainerViewForObjectToMerge() const { return m_topLeft; }
    QWidget *bottomContainerViewForObjectToMerge() const { return m_bottomLeft; }
    QWidget *topContainerViewForSelectedPossiblyMatchingObject() const { return m_topRight; }
    QWidget *bottomContainerViewForSelectedPossiblyMatchingObject() const { return m_bottomRight; }
    int selectedRow() const;

    // The rows: their count, and the cell filled for one of them (the list paints with it).
    virtual int numberOfRows() const = 0;
    virtual void configureCell(MergeComparisonCellView *cell, int row) const = 0;
    MergeComparisonCellView *cellForRow(int row) const;
    // Refills the list; the selection is cleared.
    void reloadList();

    void teardown() override;

    // EditSheetViewDelegate: every editor here only shows.
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    bool isEditSheetViewInReadOnlyMode(EditSheetView *) override { return true; }
    float overridePercentageWithOfContentSubViewClass(const QString &, qint64) override { return 1.0f; }
    float baseFontSizeForEditSheetView(EditSheetView *) override { return 10; }
    qint64 sheetViewMargingsForEditSheetView(EditSheetView *) override { return 0; }
    bool editSheetViewShouldDrawStandardBackground(EditSheetView *) override { return false; }
    bool editSheetViewShouldDisplayMarksOnLeftSide(EditSheetView *) override { return false; }
    // The object to merge's editor is tinted; any other white.
    QColor editSheetViewContentStandardBackgroundColor(EditSheetView *sheet) override;

    // The block lists of the read-only editors, by the root's kind.
    static QStringList personContentSubViewClassNames();
    static QStringList familyContentSubViewClassNames();
    static QStringList sourceContentSubViewClassNames();

protected:
    void setupSubviews();
    void layoutSubviews();
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void setShowSelectDescription(bool show);
    // The one cell object that paints every row (of the step's own cell class).
    virtual MergeComparisonCellView *makeCell() const = 0;
    virtual void selectionChanged(int row) = 0;
    // The list's double click; nothing by default.
    virtual void rowDoubleClicked() { }
    // The editor of the object to merge, told apart for its tint.
    virtual EditSheetView *editorOfObjectToMerge() const = 0;

    // A read-only tree of the object's family at zoom 1.25 (a family shows its representative
    // person), filling the container.
    InteractiveTreeView *addAndReturnInteractiveTreeViewForManagedObject(
        ManagedObject *object, int lightingMode, QWidget *container);
    // An editor filling the container, delegated to this step; the caller rebuilds it.
    EditSheetView *addAndReturnEditSheetViewToContainerView(QWidget *container);
    MapKitView *addAndReturnMapKitViewToContainerView(QWidget *container, ManagedObject *object);
    // Takes a view out of its container and lets it go.
    static void removeOldView(QWidget *view);
    template<class T>
    static void removeOldView(QPointer<T> &view)
    {
        removeOldView(static_cast<QWidget *>(view.data()));
        view = nullptr;
    }

private:
    void drawHeader(
        QPainter &painter, const QString &title, const QColor &background, const QRect &rect) const;
    int headerTextHeight(const QString &text, int headerWidth) const;

    QFont m_headerFont;
    QFont m_descriptionFont;
    bool m_showSelectDescription = false;
    QPointer<AquaSelectionContextualTableView> m_tableView;
    QAbstractItemModel *m_model = nullptr;
    mutable std::unique_ptr<MergeComparisonCellView> m_cell;
    QPointer<QWidget> m_bottomLeft;
    QPointer<QWidget> m_bottomRight;
    QPointer<QWidget> m_topLeft;
    QPointer<QWidget> m_topRight;
    bool m_didSetup = false;
};
