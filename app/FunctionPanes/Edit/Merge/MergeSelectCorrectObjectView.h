#pragma once

#include "app/FunctionPanes/Edit/Merge/MergeComparisonView.h"

#include <QPointer>

class MergeSelectCorrectObjectUserQuery;
class QPushButton;

// A row of the possible places: the description and its date, no score.
class MergeSelectCorrectObjectViewPossibleObjectsCellView : public MergeComparisonCellView
{
public:
    MergeSelectCorrectObjectViewPossibleObjectsCellView()
        : MergeComparisonCellView(false)
    {
    }
    static QString identifier()
    {
        return QStringLiteral("MergeSelectCorrectObjectViewPossibleObjectsCellView");
    }
};

// The question which of several places of the open database an incoming place is. The left side
// shows where the place is used (the event in an editor above, its person or family in a tree view
// below), the middle lists the possible places, the right side the selected one in an editor and
// alone on a map. Select answers with the chosen row.
class MergeSelectCorrectObjectView : public MergeComparisonView
{
    Q_OBJECT
public:
    MergeSelectCorrectObjectView(const QRect &frame, MergeController *controller, MergeUserQuery *query);

    MergeUserQuery *userQuery() const override;
    bool setUserQuery(MergeUserQuery *query) override;
    QList<QAbstractButton *> rightAlignedBottomButtons() const override;
    QPushButton *selectObjectButton() const { return m_selectButton; }

    QString objectToMergeHeaderText() const override;
    QString possiblyMatchingObjectsHeaderText() const override;
    QString selectPossiblyMatchingObjectDescription() const override;
    bool alwaysDrawsContainerSeparators() const override { return true; }

    void selectObject();

    int numberOfRows() const override { return int(m_rows.size()); }
    void configureCell(MergeComparisonCellView *cell, int row) const override;

    QWidget *topLeftView() const { return m_topLeftView; }
    QWidget *bottomLeftView() const { return m_bottomLeftView; }
    QWidget *topRightView() const { return m_topRightView; }
    QWidget *bottomRightView() const { return m_bottomRightView; }

    void teardown() override;

    QStringList contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *rootObject) override;

protected:
    MergeComparisonCellView *makeCell() const override
    {
        return new MergeSelectCorrectObjectViewPossibleObjectsCellView;
    }
    void selectionChanged(int row) override;
    EditSheetView *editorOfObjectToMerge() const override;

private:
    ManagedObject *objectForRow(int row) const;
    void updateViewForChangedUserQuery();
    void updateTopLeftView();
    void updateBottomLeftView();
    void updateViewForSelectedObject(ManagedObject *object);
    EditSheetView *addEditorWithRoot(QWidget *container, ManagedObject *root);

    struct Row
    {
        QString objectID;
        QString mainText;
        QString additionalText;
    };
    QList<Row> m_rows;
    MergeSelectCorrectObjectUserQuery *m_userQuery = nullptr;
    QPointer<QPushButton> m_selectButton;
    QPointer<QWidget> m_topLeftView;
    QPointer<QWidget> m_topRightView;
    QPointer<QWidget> m_bottomLeftView;
    QPointer<QWidget> m_bottomRightView;
};
