#pragma once

#include "app/FunctionPanes/Edit/Merge/MergeComparisonView.h"

#include <QPointer>

class BaseFloatingWidget;
class EditSheetView;
class InteractiveTreeView;
class MergeMatchingObjectUserQuery;
class QMessageBox;
class QPushButton;

// A row of the candidates: the score bar, the name and the date.
class MergeQueryMatchingObjectViewMatchingObjectsCellView : public MergeComparisonCellView
{
public:
    MergeQueryMatchingObjectViewMatchingObjectsCellView()
        : MergeComparisonCellView(true)
    {
    }
    static QString identifier()
    {
        return QStringLiteral("MergeQueryMatchingObjectViewMatchingObjectsCellView");
    }
};

// The question which record of the open database an incoming person, family or source is: the
// incoming one at the left, the candidates with their scores in the middle, the selected candidate
// at the right. The user merges with the selection (also by a double click), drops the record or
// adds it as new (each after a confirmation), or picks another record as a further candidate. Each
// answer goes to the merge controller once; the next question of the same kind takes this step's
// place.
class MergeQueryMatchingObjectView : public MergeComparisonView
{
    Q_OBJECT
public:
    // The step for the query's kind of record, none for another kind.
    static MergeQueryMatchingObjectView *queryMatchingObjectViewForUserQuery(
        MergeMatchingObjectUserQuery *query, const QRect &frame = QRect(0, 0, 100, 100));

    MergeUserQuery *userQuery() const override;
    MergeMatchingObjectUserQuery *matchingUserQuery() const { return m_userQuery; }
    // A newer query replaces the held one (which is torn down); the step shows it from the start.
    bool setUserQuery(MergeUserQuery *query) override;

    QList<QAbstractButton *> leftAlignedBottomButtons() const override;
    QList<QAbstractButton *> rightAlignedBottomButtons() const override;
    QPushButton *mergeWithSelectedObjectButton() const { return m_mergeButton; }
    QPushButton *dropObjectButton() const { return m_dropButton; }
    QPushButton *addAsNewObjectButton() const { return m_addAsNewButton; }
    QPushButton *selectOtherObjectButton() const { return m_selectOtherButton; }
    // The confirmation on screen, if any.
    QMessageBox *confirmationAlert() const { return m_alert; }
    BaseFloatingWidget *selectOtherObjectWidget() const { return m_selectionWidget; }

    void mergeWithSelectedObject();
    void dropObject();
    void addAsNewObject();
    virtual void selectOtherObject(QWidget *) { }

    int numberOfRows() const override;
    void configureCell(MergeComparisonCellView *cell, int row) const override;
    QString mainInfoTextForCompareObjectInformation(const QVariantMap &information) const;
    QString additionalInfoTextForCompareObjectInformation(const QVariantMap &information) const;

    EditSheetView *editSheetViewForObjectToMerge() const { return m_editorForObjectToMerge; }
    EditSheetView *editSheetViewForSelectedPossibleObject() const { return m_editorForCandidate; }
    InteractiveTreeView *interactiveTreeViewForObjectToMerge() const { return m_treeForObjectToMerge; }
    InteractiveTreeView *interactiveTreeViewForSelectedPossibleObject() const { return m_treeForCandidate; }

    void teardown() override;

    QStringList contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *rootObject) override;

protected:
    MergeQueryMatchingObjectView(const QRect &frame, MergeMatchingObjectUserQuery *query);
    // The subclasses end their construction with it, once their answers are theirs.
    void finishSetup();
    virtual QString modelEntityName() const = 0;
    virtual QStringList contentSubViewClassNames() const = 0;
    // Opens the picker of the subclass's kind.
    void showSelectionWidget(BaseFloatingWidget *widget, QWidget *anchor);
    virtual ManagedObject *objectCommittedBy(BaseFloatingWidget *widget) const = 0;

    MergeComparisonCellView *makeCell() const override
    {
        return new MergeQueryMatchingObjectViewMatchingObjectsCellView;
    }
    void selectionChanged(int row) override;
    void rowDoubleClicked() override { mergeWithSelectedObject(); }
    EditSheetView *editorOfObjectToMerge() const override { return m_editorForObjectToMerge; }

private:
    void updateViewForChangedUserQuery();
    void updateViewForSelectedObject(ManagedObject *candidate);
    void confirm(const char *message, const char *informative, const char *button, int result);
    void answer(int selectedIndex, int result);
    void selectOtherObjectWidgetDidCommit(BaseFloatingWidget *widget);

    // What the rows show, read once per query: the query may go before the step is off screen.
    struct Row
    {
        QString mainText;
        QString additionalText;
        double score = 0;
    };
    QList<Row> m_rows;
    MergeMatchingObjectUserQuery *m_userQuery = nullptr;
    QPointer<QPushButton> m_mergeButton;
    QPointer<QPushButton> m_dropButton;
    QPointer<QPushButton> m_addAsNewButton;
    QPointer<QPushButton> m_selectOtherButton;
    QPointer<QMessageBox> m_alert;
    QPointer<BaseFloatingWidget> m_selectionWidget;
    QPointer<EditSheetView> m_editorForObjectToMerge;
    QPointer<EditSheetView> m_editorForCandidate;
    QPointer<InteractiveTreeView> m_treeForObjectToMerge;
    QPointer<InteractiveTreeView> m_treeForCandidate;
};

class MergeQueryMatchingPersonView final : public MergeQueryMatchingObjectView
{
    Q_OBJECT
public:
    MergeQueryMatchingPersonView(const QRect &frame, MergeMatchingObjectUserQuery *query);
    QString objectToMergeHeaderText() const override;
    QString possiblyMatchingObjectsHeaderText() const override;
    QString selectPossiblyMatchingObjectDescription() const override;
    void selectOtherObject(QWidget *sender) override;

protected:
    QString modelEntityName() const override { return QStringLiteral("Person"); }
    QStringList contentSubViewClassNames() const override { return personContentSubViewClassNames(); }
    ManagedObject *objectCommittedBy(BaseFloatingWidget *widget) const override;
};

class MergeQueryMatchingFamilyView final : public MergeQueryMatchingObjectView
{
    Q_OBJECT
public:
    MergeQueryMatchingFamilyView(const QRect &frame, MergeMatchingObjectUserQuery *query);
    QString objectToMergeHeaderText() const override;
    QString possiblyMatchingObjectsHeaderText() const override;
    QString selectPossiblyMatchingObjectDescription() const override;
    void selectOtherObject(QWidget *sender) override;

protected:
    QString modelEntityName() const override { return QStringLiteral("Family"); }
    QStringList contentSubViewClassNames() const override { return familyContentSubViewClassNames(); }
    ManagedObject *objectCommittedBy(BaseFloatingWidget *widget) const override;
};

class MergeQueryMatchingSourceView final : public MergeQueryMatchingObjectView
{
    Q_OBJECT
public:
    MergeQueryMatchingSourceView(const QRect &frame, MergeMatchingObjectUserQuery *query);
    QString objectToMergeHeaderText() const override;
    QString possiblyMatchingObjectsHeaderText() const override;
    QString selectPossiblyMatchingObjectDescription() const override;
    bool usesBottomContainers() const override { return false; }
    void selectOtherObject(QWidget *sender) override;

protected:
    QString modelEntityName() const override { return QStringLiteral("Source"); }
    QStringList contentSubViewClassNames() const override { return sourceContentSubViewClassNames(); }
    ManagedObject *objectCommittedBy(BaseFloatingWidget *widget) const override;
};

// What the wizard makes by the name "MergeQueryMatchingObjectView": the step of the query's kind
// (person, family or source), filling it, with the step's buttons and queries.
class MergeQueryMatchingObjectViewHost : public MergeContentView
{
    Q_OBJECT
public:
    MergeQueryMatchingObjectViewHost(const QRect &frame, MergeController *controller, MergeUserQuery *query);
    ~MergeQueryMatchingObjectViewHost() override;

    MergeQueryMatchingObjectView *step() const { return m_step; }
    QList<QAbstractButton *> leftAlignedBottomButtons() const override;
    QList<QAbstractButton *> rightAlignedBottomButtons() const override;
    MergeUserQuery *userQuery() const override;
    bool setUserQuery(MergeUserQuery *query) override;
    void teardown() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<MergeQueryMatchingObjectView> m_step;
};
