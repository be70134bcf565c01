#pragma once

#include "app/EditSheets/BaseEditSheetControlMatrixContentSubView.h"
#include "app/EditSheets/BaseLargeTitleContentSubView.h"

#include <QPointer>

class ObjectsChangeObserver;
class Person;
class QMenu;

namespace EditPersonKeys {
// Which number of the person the title's subtitle shows: 0 none, 1 the GEDCOM identifier, 2 the
// FamilySearch identifier, 3 the reference number, 4 the ancestral file number.
inline constexpr char PersonNumberDisplayModeKey[] =
    "EditPersonSheetPane_TitleContentView_PersonNumberDisplayMode";
} // namespace EditPersonKeys

// The person's name as the sheet's large title, and below it how the user came here (from the
// father, a partner …), the age and, as the settings ask, one of the person's numbers.
class EditPersonSheetPane_TitleContentView : public BaseLargeTitleContentSubView
{
    Q_OBJECT
public:
    EditPersonSheetPane_TitleContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~EditPersonSheetPane_TitleContentView() override;

    QString title() const override;
    QString subTitle() const override;
    ManagedObject *objectToBookmark() const override;
    ManagedObject *objectForMedia() const override;
    void teardown() override;

    // The subtitle of person reached from previous (none: not reached from another person).
    static QString subTitleForPerson(const Person *person, const Person *previous);
    // How person was reached from previous ("From the father Anne"); empty when they are not
    // directly related. Of several relations the last of parent, child, partner, sibling wins.
    static QString cameFromText(const Person *person, const Person *previous);
    // The number the setting names, or empty.
    static QString personNumberToDisplay(const Person *person, qint64 mode);

private:
    Person *m_person = nullptr;
    QPointer<ObjectsChangeObserver> m_observer;
    QMetaObject::Connection m_defaultsConnection;
};

// The person's name parts and gender, labels on the left; the parts complete from the names other
// persons of the database have.
class EditPersonSheetPane_NameContentView : public BaseEditSheetControlMatrixContentSubView
{
    Q_OBJECT
public:
    EditPersonSheetPane_NameContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);

    QString title() const override;
    float percentageOfContentViewWidth(qint64) override { return 0.5f; }
    qint64 numberOfControlRows() override { return 7; }
    qint64 numberOfControlColumns() override { return 2; }
    qint64 heightOfRow(qint64 row) override;
    float percentageWidthOfColumn(qint64 column, qint64 width) override;
    QRectF controlFrameOfControl(QWidget *control, const QRectF &bounds, qint64 row, qint64 column) override;
    QWidget *controlForRow(qint64 row, qint64 column) override;
    void bindControl(QWidget *control, qint64 row, qint64 column) override;
    void unbindControl(QWidget *control, qint64 row, qint64 column) override;

    // Male 0, female 1, unknown 2, each with its icon at the sheet's font size.
    QMenu *genderMenu();

    static constexpr qint64 genderRow = 6;
    static constexpr qint64 spacerRow = 5;

private:
    Person *m_person = nullptr;
};
