/*
 * Declares the widgets for deciding a merge, nested from the sheet through the merge view and its
 * rows down to the cells. State lives in the merge view: rows and header keep a pointer back to it
 * and read conflicts and persons from there, and a toggle writes there. The controller is held but
 * not owned, and it is answered through the view or, failing that, by the sheet.
 */
#pragma once

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"

#include "KinweaveCore/FamilySearch/FamilySearchPersonCompareController.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

class FamilySearchPersonMergeView;
class FamilySearchPersonMergeViewRowView;

// One side's value of a conflict.
class FamilySearchPersonMergeViewRowCellView : public QWidget
{
public:
    // The row becomes the parent widget as well, so the cell is deleted with it.
    FamilySearchPersonMergeViewRowCellView(
        const FamilySearchMergeResourceEntry &conclusion, FamilySearchPersonMergeViewRowView *rowView);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // A copy, so the cell does not depend on the conflict list after construction.
    FamilySearchMergeResourceEntry m_conclusion;
    // Used at paint time to get from the row to the merge view and its controller.
    FamilySearchPersonMergeViewRowView *m_rowView;
};

// One conflict: the survivor's value, the toggle that decides it, the duplicate's value.
class FamilySearchPersonMergeViewRowView : public QWidget
{
    Q_OBJECT
public:
    FamilySearchPersonMergeViewRowView(
        FamilySearchPersonMergeView *mergeView, int conflictIndex, QWidget *parent);

    FamilySearchPersonMergeView *mergeView() const { return m_mergeView; }
    // Refers to the entry in the merge view's list, so it shows the current choice after a toggle.
    const FamilySearchPersonMergeControllerConflict &conflict() const;
    QPushButton *conflictResolutionButton() const { return m_conflictResolutionButton; }
    // The same for any width; layoutViews of the merge view asks for it row by row and stacks the
    // rows by the result.
    static int requiredHeightForWidth(int) { return 48; }
    void layoutViews();
    void toggleConflictResolution();
    // Has to be called after the choice changes, as the button does not watch the conflict.
    void updateConflictResoltuionButton();
    // The icon's name the button shows now.
    QString conflictResolutionImageName() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A plain pointer: the merge view creates the row inside its own content view, which goes with
    // it.
    FamilySearchPersonMergeView *m_mergeView;
    // A position, not a copy. It is fixed at construction, so a change in the list's order or
    // length needs a rebuild of the rows.
    int m_conflictIndex;
    QPointer<FamilySearchPersonMergeViewRowCellView> m_survivorCell;
    QPointer<FamilySearchPersonMergeViewRowCellView> m_duplicateCell;
    QPointer<QPushButton> m_conflictResolutionButton;
};

// The titles and names above the two columns. The names are read from the merge view at each
// paint, so no copy has to be kept in step.
class FamilySearchPersonMergeViewHeaderView : public QWidget
{
public:
    FamilySearchPersonMergeViewHeaderView(FamilySearchPersonMergeView *mergeView, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FamilySearchPersonMergeView *m_mergeView;
};

// The values two persons of the tree disagree on, a row each, the survivor's left and the
// duplicate's right, each with a toggle for the value the merged person keeps.
class FamilySearchPersonMergeView : public QWidget
{
    Q_OBJECT
public:
    FamilySearchPersonMergeView(FamilySearchPersonMergeController *mergeController,
        const QList<FamilySearchPersonMergeControllerConflict> &conflicts,
        const PersonFamilySearchEntry &survivor, const PersonFamilySearchEntry &duplicate,
        QWidget *parent = nullptr);

    FamilySearchPersonMergeController *mergeController() const { return m_mergeController; }
    const QList<FamilySearchPersonMergeControllerConflict> &conflicts() const { return m_conflicts; }
    // Gives write access to one choice, without a range check. The caller refreshes the row's
    // button, as toggleConflictResolution does.
    FamilySearchPersonMergeControllerConflict &conflictAt(int index) { return m_conflicts[index]; }
    const PersonFamilySearchEntry &survivorPersonEntry() const { return m_survivor; }
    const PersonFamilySearchEntry &duplicatePersonEntry() const { return m_duplicate; }
    const QList<QPointer<FamilySearchPersonMergeViewRowView>> &rowViews() const { return m_rowViews; }
    QScrollArea *scrollView() const { return m_scrollView; }
    QWidget *scrollViewContentView() const { return m_scrollViewContentView; }

    // Deletes all rows and makes one for each conflict, in list order, then lays them out. The
    // choices survive because they are stored in the conflicts and not in the rows.
    void rebuild();
    // Computes all positions by hand; it runs after a rebuild and on each resize.
    void layoutViews();
    // Merges with the choices (every conflict), or gives the merge up; each answers once.
    void continueMerge();
    void cancelMerge();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Not owned. Once it is gone the cells paint nothing and an answer is dropped.
    QPointer<FamilySearchPersonMergeController> m_mergeController;
    // The view's own list, changed by the toggles and passed on by continueMerge.
    QList<FamilySearchPersonMergeControllerConflict> m_conflicts;
    PersonFamilySearchEntry m_survivor;
    PersonFamilySearchEntry m_duplicate;
    QPointer<QLabel> m_topMessageLabel;
    QPointer<FamilySearchPersonMergeViewHeaderView> m_headerView;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QWidget> m_scrollViewContentView;
    // In the order of m_conflicts, so the row at position i shows conflict i.
    QList<QPointer<FamilySearchPersonMergeViewRowView>> m_rowViews;
    // One flag for merging and giving up, set by the first of the two.
    bool m_answered = false;
};

// The sheet around the merge view, with Merge and Cancel. Closed in any other way (a logout closes
// every FamilySearch sheet), it gives the merge up, so the controller never waits.
class FamilySearchPersonMergeViewSheet : public BaseFamilySearchSheet
{
    Q_OBJECT
public:
    FamilySearchPersonMergeViewSheet(FamilySearchPersonMergeController *mergeController,
        const QList<FamilySearchPersonMergeControllerConflict> &conflicts,
        const PersonFamilySearchEntry &survivor, const PersonFamilySearchEntry &duplicate);
    ~FamilySearchPersonMergeViewSheet() override;

    FamilySearchPersonMergeView *mergeView() const { return m_mergeView; }
    QPushButton *mergeButton() const { return m_mergeButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    void merge();
    void cancel();

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(600, 300); }
    // Puts the merge view into m_mergeViewContainer, so manuallyCreateContentView has to run
    // first.
    void nibDidLoad() override;
    void sheetDidAppear() override;
    void sheetWillClose() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QPointer<FamilySearchPersonMergeController> m_controller;
    // The choices as they were handed in. The merge view works on its own copy, so toggles do not
    // show here.
    QList<FamilySearchPersonMergeControllerConflict> m_conflicts;
    PersonFamilySearchEntry m_survivor;
    PersonFamilySearchEntry m_duplicate;
    QPointer<FamilySearchPersonMergeView> m_mergeView;
    QPointer<QWidget> m_mergeViewContainer;
    QPointer<QPushButton> m_mergeButton;
    QPointer<QPushButton> m_cancelButton;
    // Separate from the merge view's flag: merge and cancel set this one before closing, while the
    // view's is still unset so that the view can give the answer afterwards.
    bool m_answered = false;
};
