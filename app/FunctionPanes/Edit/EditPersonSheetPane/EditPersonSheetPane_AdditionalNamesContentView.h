#pragma once

#include "app/EditSheets/SharedContent/EditSheetPlaceholderRows.h"
#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"

#include <QPointer>
#include <QVariantList>

class AdditionalName;
class CheckBoxSelectionView;
class Person;
class QPushButton;

namespace EditPersonKeys {
// The additional-name types that always have a row (an array of type numbers); absent: the married
// name alone.
inline constexpr char PlaceholderNameTypesKey[] = "PersonAdditionalNames_PlaceholderNameTypes";
} // namespace EditPersonKeys

// The person's additional names (married name, nickname …) with their type, first and last name,
// and one row for each preset type even before the person has a name of it: typing into such a row
// makes the name, clearing it removes the name again. The options choose the preset types.
class EditPersonSheetPane_AdditionalNamesContentView : public SharedEditSheetObjectListContentSubView
{
    Q_OBJECT
public:
    EditPersonSheetPane_AdditionalNamesContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~EditPersonSheetPane_AdditionalNamesContentView() override;

    QString title() const override;
    QString countDisplayString() const override;
    float percentageOfContentViewWidth(qint64) override { return 0.5f; }
    qint64 numberOfRows() override { return m_rows.size(); }
    const QList<EditSheetListColumn> &listColumns() const override;
    QVariant representedObjectForRow(qint64 row) override;
    EditSheetListControlFactory controlClassForRow(const QVariant &object, qint64 column) override;
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    void reconfigureControl(
        BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    QVariant sortingValueForRow(const QVariant &object, qint64 column) override;
    QList<QWidget *> buttonsForRow(const QVariant &object) override;
    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override;
    void buildButtons() override;
    bool showOptionsButton() const override;
    QWidget *viewForOptions() override;
    void teardown() override;

    // Actions.
    void addAdditionalName(int type);
    void removeAdditionalName(AdditionalName *name);
    void typeSelectorChanged(CheckBoxSelectionView *view);

    const QVariantList &rows() const { return m_rows; }
    EditSheetPlaceholderRows &placeholderRows() { return m_placeholders; }
    QPushButton *addAdditionalNameButton() const { return m_addButton; }
    // The preset types as stored, or {3} when nothing is stored.
    static QVariantList placeholderNameTypes(KeyValueCoding *preferences);

protected:
    void updateRows() override;

private:
    AdditionalName *nameOfRow(const QVariant &row) const;
    KeyValueCoding *preferences() const;
    bool isReadOnlyView() const;

    Person *m_person = nullptr;
    QVariantList m_rows;
    EditSheetPlaceholderRows m_placeholders;
    QPointer<QPushButton> m_addButton;
    QPointer<QWidget> m_optionsView;
};
