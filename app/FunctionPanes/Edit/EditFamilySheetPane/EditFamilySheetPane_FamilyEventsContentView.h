/*
 * Declares the editable list of a family's events as a set of overrides that a shared conclusion
 * list calls back into. Fixed strings tell the base class which type entity and which preset texts
 * to use, while the other overrides supply the objects, the columns, a control for a cell and the
 * cell's value. A row travels through these methods as a QVariant and a column as a plain number,
 * so listColumns, controlClassForRow, valueForRow and setValueOfRow have to agree on both.
 */
#pragma once

#include "app/EditSheets/SharedContent/SharedEditSheetConclusionListContentSubView.h"

class Family;

// The family's events (marriage, divorce …): type, date, description and place, with a ready row for
// every family-event type the database flags, typed into before the event exists. The flags are the
// same the person editor's list of a person's family events uses.
class EditFamilySheetPane_FamilyEventsContentView : public SharedEditSheetConclusionListContentSubView
{
    Q_OBJECT
public:
    EditFamilySheetPane_FamilyEventsContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);

    // These numbers are compared as plain qint64 values, so a changed number has to stay distinct
    // from the other columns of the list.
    static constexpr qint64 dateColumn = 5;
    static constexpr qint64 descriptionColumn = 6;
    static constexpr qint64 placeColumn = 7;

    QString title() const override;
    QString countDisplayString() const override;
    const QList<EditSheetListColumn> &listColumns() const override;
    float columnWidthPercentageOfColumn(qint64 column, qint64 tableWidth) override;
    QString placeholderStringForEmptyList() override;
    EditSheetListControlFactory controlClassForRow(const QVariant &object, qint64 column) override;
    void reconfigureControl(
        BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    QVariant sortingValueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    void teardown() override;

    Family *family() const { return m_family; }

protected:
    QString conclusionTypeEntityName() const override { return QStringLiteral("ConclusionFamilyEventType"); }
    QString presetTypesTextTable() const override { return QStringLiteral("EditFamilySheetPane"); }
    // A string literal lives for the whole run, so the returned pointer needs no owner.
    const char *presetTypesTextKey() const override { return "_SelectPresetEvents"; }
    QList<ManagedObject *> allObjects() const override;
    QStringList watchedKeys() const override;
    QStringList flaggedTypeIdentifiers() const override;
    ManagedObject *createObjectForKey(const QVariant &key) override;
    void removeListObject(ManagedObject *object) override;
    void fillAddMenu(QMenu *menu) override;
    QString editItemText() const override;
    QString removeItemText(bool placeholder) const override;
    QString addButtonTitle() const override;
    QVariant typeSortingValue(const QVariant &row) const override;

private:
    // A raw pointer does not become null by itself when the family goes away.
    Family *m_family = nullptr;
};
