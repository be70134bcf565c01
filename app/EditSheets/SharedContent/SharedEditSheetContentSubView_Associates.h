#pragma once

#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"

#include <QPointer>

class AssociateContainer;
class AssociateRelation;
class BaseFloatingWidget;
class PersonSelectionWidget;
class QMenu;
class QPushButton;

// The associates of a person or family: typed relations between the root and other persons. A
// person's list also holds the relations of others that name the person; those show the type as the
// person sees it and are read-only here (they belong to their holder). Type and date of the root's
// own relations are edited in place; the add pull-down relates a new or an existing person under
// any offered type.
class SharedEditSheetContentSubView_Associates : public SharedEditSheetObjectListContentSubView
{
    Q_OBJECT
public:
    SharedEditSheetContentSubView_Associates(EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~SharedEditSheetContentSubView_Associates() override;

    const QList<AssociateRelation *> &allAssociateRelations() const { return m_allAssociateRelations; }
    QPushButton *addAssociateRelationshipButton() const { return m_addAssociateRelationshipButton; }
    PersonSelectionWidget *existingPersonWidget() const { return m_existingPersonWidget; }
    // Whether the row is a relation of another holder that names the root.
    bool isRelationNamingRoot(const AssociateRelation *relation) const;
    // The row's other side: the named person, or the holder of a relation naming the root.
    ManagedObject *otherSideOfRelation(const AssociateRelation *relation) const;
    // The type as the row shows it to a reader of this list.
    QString displayedTypeOfRelation(const AssociateRelation *relation) const;

    QString title() const override;
    QString countDisplayString() const override;
    QString placeholderStringForEmptyList() override;
    qint64 numberOfRows() override { return m_allAssociateRelations.size(); }
    const QList<EditSheetListColumn> &listColumns() const override;
    QVariant representedObjectForRow(qint64 row) override;
    QString headerTitleForColumn(qint64 column) override;
    EditSheetListControlFactory controlClassForRow(const QVariant &object, qint64 column) override;
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    QVariant sortingValueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    void rowHasBeenDoubleClicked(const QVariant &object) override;
    QList<QWidget *> buttonsForRow(const QVariant &object) override;
    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override;
    void buildButtons() override;
    void placeholderTextHasBeenClicked() override;
    void teardown() override;

    // The add pull-down's choices.
    void addNewPersonAsAssociate(int type);
    void addExistingPersonAsAssociate(int type);
    void removeAssociateRelation(AssociateRelation *relation);

protected:
    void updateRows() override;

private:
    void existingPersonWidgetDidCommit(BaseFloatingWidget *widget);

    AssociateContainer *m_associateContainer = nullptr;
    QList<AssociateRelation *> m_allAssociateRelations;
    QPointer<QPushButton> m_addAssociateRelationshipButton;
    QPointer<PersonSelectionWidget> m_existingPersonWidget;
};
