/*
 * Declares three list sections of the person editor: the person's own events, the events of the
 * families they are a parent in, and their facts. All three plug into the same list base by
 * overriding its hooks for columns, cell values, menus and object creation. A row travels through
 * these hooks as a QVariant, so one signature serves both an existing object and a ready row that
 * so far has only a key. Person events and facts are keyed without a family, while family events
 * need keys that name the family as well, which is why that class overrides more of the key
 * handling.
 */
#pragma once

#include "app/EditSheets/SharedContent/SharedEditSheetConclusionListContentSubView.h"

class Event;
class Family;
class Person;

// The person's events: type, date, place, description and the age at the event, with a ready row for
// every event type the database flags (birth, death …), typed into before the event exists.
class EditPersonSheetPane_PersonEventsContentView : public SharedEditSheetConclusionListContentSubView
{
    Q_OBJECT
public:
    EditPersonSheetPane_PersonEventsContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);

    // Column numbers hold for one list only. 7 is the description here but the partner in the
    // family events, and 5 is the date here but the value in the facts, so a number must not be
    // carried from one list to another.
    static constexpr qint64 dateColumn = 5;
    static constexpr qint64 placeColumn = 6;
    static constexpr qint64 descriptionColumn = 7;
    static constexpr qint64 ageColumn = 8;

    QString title() const override;
    QString countDisplayString() const override;
    // Takes half the content view only above 1400: a width of 1400 still gives the full row, 1401
    // gives 0.5. The family events use the same limit, so the two lists switch together.
    float percentageOfContentViewWidth(qint64 width) override { return width > 1400 ? 0.5f : 1.0f; }
    const QList<EditSheetListColumn> &listColumns() const override;
    QString placeholderStringForEmptyList() override;
    EditSheetListControlFactory controlClassForRow(const QVariant &object, qint64 column) override;
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    void reconfigureControl(
        BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    QVariant sortingValueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    void teardown() override;

    Person *person() const { return m_person; }

protected:
    QString conclusionTypeEntityName() const override { return QStringLiteral("ConclusionPersonEventType"); }
    QString presetTypesTextTable() const override;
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
    // A plain pointer that owns nothing. It is null until set, and person() hands it out
    // unchecked, so callers have to allow for null.
    Person *m_person = nullptr;
};

// The events of every family the person is a parent in (marriage, divorce …) with the partner of
// each, and a ready row per family for every family-event type the database flags.
class EditPersonSheetPane_FamilyEventsContentView : public SharedEditSheetConclusionListContentSubView
{
    Q_OBJECT
public:
    // Takes no person or family, like the other two lists: both are members that start out empty.
    EditPersonSheetPane_FamilyEventsContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);

    static constexpr qint64 dateColumn = 5;
    static constexpr qint64 placeColumn = 6;
    static constexpr qint64 partnerColumn = 7;
    static constexpr qint64 ageColumn = 8;

    QString title() const override;
    QString countDisplayString() const override;
    float percentageOfContentViewWidth(qint64 width) override { return width > 1400 ? 0.5f : 1.0f; }
    const QList<EditSheetListColumn> &listColumns() const override;
    QString placeholderStringForEmptyList() override;
    EditSheetListControlFactory controlClassForRow(const QVariant &object, qint64 column) override;
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    void reconfigureControl(
        BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    QVariant sortingValueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    void teardown() override;

    Person *person() const { return m_person; }
    // Returns a reference to the member itself, so a caller that changes the families while
    // looping over them needs its own copy.
    const QList<Family *> &families() const { return m_families; }
    // A ready row's key: the type identifier, ":::::" and the family's identifier, which stays the
    // same across saves.
    QString eventKeyForFamily(Family *family, const QString &typeIdentifier) const;
    // The family a key names, or none when it has gone.
    Family *familyOfKey(const QVariant &key) const;
    // The family of a row: its event's, or the one its key names.
    Family *familyOfRow(const QVariant &row) const;
    void editFamily(const QVariant &row);

protected:
    QString conclusionTypeEntityName() const override { return QStringLiteral("ConclusionFamilyEventType"); }
    // The preset key is the same as for the person's events, so this table name is what leads to
    // the family texts.
    QString presetTypesTextTable() const override { return QStringLiteral("EditFamilySheetPane"); }
    const char *presetTypesTextKey() const override { return "_SelectPresetEvents"; }
    QList<ManagedObject *> allObjects() const override;
    QStringList watchedKeys() const override;
    // Has to yield the same form of key as eventKeyForFamily, with the family in it. Otherwise an
    // event of one family could be taken for the ready row of another.
    QVariant placeholderKeyOfObject(ManagedObject *object) const override;
    // Keys here are composite, so the type must be taken out of the key before it can be compared
    // with a plain type identifier. The other two lists keep the base's version.
    QString typeIdentifierOfKey(const QVariant &key) const override;
    // Turns plain type identifiers into composite keys, one for each family, so the result can be
    // longer than the list passed in.
    QVariantList placeholderKeysForIdentifiers(const QStringList &identifiers) const override;
    QStringList flaggedTypeIdentifiers() const override;
    ManagedObject *createObjectForKey(const QVariant &key) override;
    void removeListObject(ManagedObject *object) override;
    QVariantList rowsForObjects(const QList<ManagedObject *> &objects) override;
    void updateRows() override;
    void fillAddMenu(QMenu *menu) override;
    void addRowMenuItems(QMenu *menu, const QVariant &row) override;
    QString editItemText() const override;
    QString removeItemText(bool placeholder) const override;
    QString addButtonTitle() const override;
    bool offersAddButton() const override;
    QVariant typeSortingValue(const QVariant &row) const override;

private:
    // Works on one family at a time, since a type chosen from a menu does not say which of the
    // person's families the new event belongs to.
    void appendTypeItemsForFamily(QMenu *menu, Family *family);
    // The person's age at the row's event, in years; none without one or before the birth.
    QVariant ageAtRow(const QVariant &row) const;

    Person *m_person = nullptr;
    // Plain pointers again: the list does not own the families or keep them alive.
    QList<Family *> m_families;
};

// The person's facts (occupation, religion …): type and value, with a ready row for every fact type
// the database flags.
class EditPersonSheetPane_PersonFactsContentView : public SharedEditSheetConclusionListContentSubView
{
    Q_OBJECT
public:
    EditPersonSheetPane_PersonFactsContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);

    static constexpr qint64 valueColumn = 5;

    QString title() const override;
    QString countDisplayString() const override;
    // Half the width whatever the content view measures, unlike the event lists, as there is only
    // one column of its own to show.
    float percentageOfContentViewWidth(qint64) override { return 0.5f; }
    const QList<EditSheetListColumn> &listColumns() const override;
    QString placeholderStringForEmptyList() override;
    // This list supplies values only. The choice and set-up of the cell controls, which both event
    // lists override, stay with the base.
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    QVariant sortingValueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    void teardown() override;

    Person *person() const { return m_person; }

protected:
    QString conclusionTypeEntityName() const override { return QStringLiteral("ConclusionPersonFactType"); }
    QString presetTypesTextTable() const override;
    const char *presetTypesTextKey() const override { return "_SelectPresetFacts"; }
    QString editTypesLabel() const override;
    QList<ManagedObject *> allObjects() const override;
    // The value is the only key named here, so a further column that shows another property needs
    // its key added as well.
    QStringList watchedKeys() const override { return {QStringLiteral("value")}; }
    QStringList flaggedTypeIdentifiers() const override;
    ManagedObject *createObjectForKey(const QVariant &key) override;
    void removeListObject(ManagedObject *object) override;
    void fillAddMenu(QMenu *menu) override;
    QString editItemText() const override;
    QString removeItemText(bool placeholder) const override;
    QString addButtonTitle() const override;
    bool offersPaste() const override { return false; }
    QVariant typeSortingValue(const QVariant &row) const override;

private:
    Person *m_person = nullptr;
};
