/*
 * Supplies two parts of the person sheet: the large title with its subtitle, and the grid of name
 * and gender controls. Both take their person from the content view's root object, and each works
 * without one by showing an empty title or leaving its controls unbound. The title side stores no
 * text: title and subtitle are put together at each request, and its observer and settings
 * connection merely call update(). The grid side makes a control per row and column, then ties it
 * to the person through a binding, so the same row numbers have to mean the same thing in
 * creating, binding and unbinding.
 */
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPaneContentViews.h"

#include "app/Controls/ImageAdditions.h"
#include "app/Controls/LightBorderedAutoCompletitionComboBox.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/ManagementSheets/ModelMenuItem.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPersonSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPersonSheetPane_NameContentView)

namespace {
QString text(const char *key)
{
    return L(EditPersonKeys::TextTable, key);
}

// Gives null for a missing content view and for a root object of another type, which is why the
// views test m_person before using it.
Person *personOf(EditSheetViewContentView *contentView)
{
    return contentView ? dynamic_cast<Person *>(contentView->rootObject()) : nullptr;
}

bool isMale(const Person *person)
{
    return person->gender() == int(Gender::Male);
}

// The key for a son, a daughter or a child whose gender is not known.
const char *byGender(const Person *person, const char *male, const char *female, const char *unknown)
{
    if (person->gender() == int(Gender::Male))
        return male;
    return person->gender() == int(Gender::Female) ? female : unknown;
}

// The name parts of the grid, by row.
const struct
{
    // The key serves three times: as the control's object name, as the attribute its completions
    // come from and as the attribute it is bound to. The position in the array is the grid row, so
    // reordering entries reorders the sheet. A further entry would take row 5 and needs spacerRow,
    // genderRow and numberOfControlRows moved along with it.
    const char *key;
    const char *label;
} nameRows[] = {{"firstName", "_FirstNameTextField"}, {"lastName", "_LastNameTextField"},
    {"nameMiddle", "_NameMiddleTextField"}, {"namePrefix", "_NamePrefixTextField"},
    {"nameSuffix", "_NameSuffixTextField"}};
// Five entries, so rows 0 to 4 are names; bindControl and unbindControl use this as the upper
// bound for indexing or recognising them.
constexpr qint64 nameRowCount = qint64(sizeof(nameRows) / sizeof(nameRows[0]));
} // namespace

EditPersonSheetPane_TitleContentView::EditPersonSheetPane_TitleContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseLargeTitleContentSubView(sheet, contentView)
    , m_person(personOf(contentView))
{
    if (m_person) {
        m_observer = new ObjectsChangeObserver(
            this, [this](ManagedObject *, const QString &) { update(); }, this);
        // The person one came from is named in the subtitle: its name and gender are followed too.
        QList<ManagedObject *> observed {m_person};
        if (auto *previous = dynamic_cast<Person *>(sheet ? sheet->previousRootObject() : nullptr))
            observed.append(previous);
        // One key list serves both persons. A new attribute shown in the title or subtitle belongs
        // here too, or its changes will not call update().
        m_observer->setObjectsToObserve(observed,
            {QStringLiteral("fullName"), QStringLiteral("fullNameWithAllConfiguredAdditionalNamesAndKekule"),
                QStringLiteral("gender"), QStringLiteral("kekule"), QStringLiteral("displayPersonAge"),
                QStringLiteral("referenceNumberID"), QStringLiteral("gedcomID"),
                QStringLiteral("familySearchID"), QStringLiteral("ancestralFileNumberID")});
    }
    // The connection is kept so that teardown can cut it while the view still exists.
    m_defaultsConnection = connect(
        UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this, [this](const QString &key) {
            if (key == QLatin1String(EditPersonKeys::PersonNumberDisplayModeKey))
                update();
        });
}

EditPersonSheetPane_TitleContentView::~EditPersonSheetPane_TitleContentView()
{
    teardown();
}

QString EditPersonSheetPane_TitleContentView::title() const
{
    // The name is not asked for once isAlive() is false; the title is then empty rather than the
    // text for an unnamed person.
    if (!m_person || !m_person->isAlive())
        return QString();
    const QString name = m_person->fullNameWithAllConfiguredAdditionalNamesAndKekule();
    // A person without a name yet still gets a title, so the sheet shows whose it is.
    return name.trimmed().isEmpty() ? L("CoreCommon", "_Common_UnnamedPerson") : name;
}

QString EditPersonSheetPane_TitleContentView::subTitle() const
{
    if (!m_person || !m_person->isAlive())
        return QString();
    EditSheetView *sheet = editSheetView();
    auto *previous = sheet ? dynamic_cast<Person *>(sheet->previousRootObject()) : nullptr;
    return subTitleForPerson(m_person, previous);
}

QString EditPersonSheetPane_TitleContentView::cameFromText(const Person *person, const Person *previous)
{
    // The same person on both sides counts as no relation. This also keeps the sibling test below
    // from finding the person among the children of their own family.
    if (!person || !previous || previous == person || !previous->isAlive())
        return QString();
    const QString name = previous->fullName();
    const char *key = nullptr;
    // In order; a later relation replaces an earlier one (a partner who is also a sibling is named a
    // sibling).
    for (const Family *family : person->familiesWithPersonAsChild()) {
        // These keys say what the person is to the parent, so the person's gender chooses: a
        // daughter reached from the man of her parents' family gets the FromFather key for a
        // daughter.
        if (family->man() == previous)
            key = byGender(person, "_PreviousPerson_FromFather_Son", "_PreviousPerson_FromFather_Daugther",
                "_PreviousPerson_FromFather_Child");
        else if (family->woman() == previous)
            key = byGender(person, "_PreviousPerson_FromMother_Son", "_PreviousPerson_FromMother_Daugther",
                "_PreviousPerson_FromMother_Child");
    }
    // The roles are turned round here: the families are those where the previous person is the
    // child, and the person shown is looked for as a parent.
    for (const Family *family : previous->familiesWithPersonAsChild()) {
        if (family->man() == person)
            key = isMale(previous) ? "_PreviousPerson_FromSon_Father" : "_PreviousPerson_FromDaughter_Father";
        else if (family->woman() == person)
            key = isMale(previous) ? "_PreviousPerson_FromSon_Mother" : "_PreviousPerson_FromDaughter_Mother";
    }
    for (const Family *family : person->familiesWithPersonAsParent()) {
        // The place in the family, man or woman, chooses the partner's key; gender is not asked.
        if (family->man() == previous)
            key = "_PreviousPerson_MalePartner";
        else if (family->woman() == previous)
            key = "_PreviousPerson_FemalePartner";
    }
    for (const Family *family : person->familiesWithPersonAsChild()) {
        // The cast is needed just to compare pointers with the list's elements; nothing is changed
        // through it. Siblings are found through a shared family record, so two persons who share
        // a parent but are children of different families do not match.
        if (family->allChildsInFamily().contains(const_cast<Person *>(previous)))
            key = byGender(
                person, "_PreviousPerson_BrotherOf", "_PreviousPerson_SisterOf", "_PreviousPerson_SiblingOf");
    }
    // The previous person's name is filled into the chosen text. Without a match the key is still
    // null and the subtitle does without this part.
    return key ? LF(EditPersonKeys::TextTable, key, name) : QString();
}

QString EditPersonSheetPane_TitleContentView::personNumberToDisplay(const Person *person, qint64 mode)
{
    if (!person)
        return QString();
    switch (mode) {
    case 1:
        return person->gedcomID();
    case 2:
        return person->familySearchID();
    case 3:
        return person->referenceNumberID();
    case 4:
        return person->ancestralFileNumberID();
    default:
        // Mode 0 and any number outside 1 to 4 give an empty text, which drops the ID part from
        // the subtitle.
        return QString();
    }
}

// Joins up to three parts, each adding its separator only if something stands before it. With the
// origin "Son of Max", age 34 and number I7 the result is "Son of Max - ", the age label, ": 34 -
// ID: I7"; with the number alone it is "ID: I7". It does not test isAlive(), so callers do that
// first, as subTitle() does.
QString EditPersonSheetPane_TitleContentView::subTitleForPerson(const Person *person, const Person *previous)
{
    if (!person)
        return QString();
    QString subTitle = cameFromText(person, previous);
    QString age = person->displayPersonAgeWithSeparateYearMonthAndDay();
    // The age split into years, months and days is preferred; the plain one fills in when that is
    // empty.
    if (age.isEmpty())
        age = person->displayPersonAge();
    if (!age.isEmpty())
        subTitle = (subTitle.isEmpty() ? QString() : subTitle + QStringLiteral(" - "))
            + text("_AgeDisplayString") + QStringLiteral(": ") + age;
    const QString number = personNumberToDisplay(person,
        UserDefaults::standardUserDefaults()->integerForKey(
            QString::fromLatin1(EditPersonKeys::PersonNumberDisplayModeKey)));
    if (!number.isEmpty())
        subTitle = subTitle.isEmpty()
            ? Localization::format(QStringLiteral("ID: %@"), {number})
            : subTitle + Localization::format(QStringLiteral(" - ID: %@"), {number});
    return subTitle;
}

ManagedObject *EditPersonSheetPane_TitleContentView::objectToBookmark() const
{
    return m_person;
}

ManagedObject *EditPersonSheetPane_TitleContentView::objectForMedia() const
{
    return m_person;
}

// Change notices are stopped before the person is let go. After that title() and subTitle() return
// empty texts, since both test m_person. The destructor calls this as well, so it has to bear
// running twice: cutting an already cut connection does nothing.
void EditPersonSheetPane_TitleContentView::teardown()
{
    if (m_observer) {
        m_observer->setTarget(nullptr);
        m_observer->flushObservedObjects();
    }
    disconnect(m_defaultsConnection);
    m_person = nullptr;
    BaseLargeTitleContentSubView::teardown();
}

EditPersonSheetPane_NameContentView::EditPersonSheetPane_NameContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetControlMatrixContentSubView(sheet, contentView)
    , m_person(personOf(contentView))
{
}

QString EditPersonSheetPane_NameContentView::title() const
{
    return text("_NameContentView_Title");
}

qint64 EditPersonSheetPane_NameContentView::heightOfRow(qint64 row)
{
    // A little room between the names and the gender.
    return row == spacerRow ? 6 : BaseEditSheetControlMatrixContentSubView::heightOfRow(row);
}

float EditPersonSheetPane_NameContentView::percentageWidthOfColumn(qint64 column, qint64 width)
{
    return labelColumnPercentageWidthOfColumn(column, width);
}

QRectF EditPersonSheetPane_NameContentView::controlFrameOfControl(
    QWidget *control, const QRectF &bounds, qint64, qint64 column)
{
    return labelColumnControlFrame(control, bounds, column);
}

// The menu has no parent when it is returned, so the caller has to pass it on, as controlForRow
// does to the pop-up button.
QMenu *EditPersonSheetPane_NameContentView::genderMenu()
{
    auto *menu = new QMenu;
    const float size = baseFontSize();
    const struct
    {
        const char *key;
        int gender;
    } items[] = {
        {"_GenderPopupButtonMale", 0}, {"_GenderPopupButtonFemale", 1}, {"_GenderPopupButtonUnknown", 2}};
    for (const auto &entry : items) {
        QAction *item = menu->addAction(text(entry.key));
        // The binding matches this tag with the person's gender, so the tags must be the stored
        // gender values: choosing the second item selects tag 1, and 1 is what the person's gender
        // becomes.
        ModelMenuItem::setTag(item, entry.gender);
        const QImage icon = ListDisplayKeys::genderIcon(entry.gender);
        // Without an icon the item shows its text alone.
        if (!icon.isNull())
            item->setIcon(
                QIcon(QPixmap::fromImage(ImageAdditions::scaledImageWithSize(icon, QSizeF(size, size)))));
    }
    return menu;
}

QWidget *EditPersonSheetPane_NameContentView::controlForRow(qint64 row, qint64 column)
{
    // Guards the array access below: row 5 is the spacer and row 6 is handled as gender, so
    // nameRows is read just for rows 0 to 4.
    if (row == spacerRow || row < 0 || row > genderRow || column < 0 || column > 1)
        return nullptr;
    if (column == 0)
        return standardLabelTextFieldWithLabel(
            text(row == genderRow ? "_GenderPopupButton" : nameRows[row].label));
    if (row == genderRow) {
        LightBorderedPopUpButton *popUp = standardPopUpButtonWithMenu(genderMenu());
        popUp->setObjectName(QStringLiteral("gender"));
        return popUp;
    }
    LightBorderedAutoCompletitionComboBox *box = standardAutoCompletitionComboBox();
    box->setObjectName(QString::fromLatin1(nameRows[row].key));
    // The completions need a context to look up other persons' names; without a person the view's
    // own is used.
    box->setName(QStringLiteral("Person"), QString::fromLatin1(nameRows[row].key),
        m_person ? m_person->managedObjectContext() : managedObjectContext());
    return box;
}

void EditPersonSheetPane_NameContentView::bindControl(QWidget *control, qint64 row, qint64 column)
{
    // Labels in column 0 are never bound. The spacer row passes this test but matches neither
    // branch below.
    if (!control || column != 1 || !m_person)
        return;
    // Names are written when their field's editing ends.
    if (row >= 0 && row < nameRowCount)
        Binding::bind(control, QStringLiteral("value"), m_person, QString::fromLatin1(nameRows[row].key));
    else if (row == genderRow)
        Binding::bind(control, QStringLiteral("selectedTag"), m_person, QStringLiteral("gender"));
}

// Must mirror bindControl: the same rows with the same property names, "value" for names and
// "selectedTag" for gender, or a binding would stay behind. No person is needed here, as the
// control and the property name are enough.
void EditPersonSheetPane_NameContentView::unbindControl(QWidget *control, qint64 row, qint64 column)
{
    if (!control || column != 1)
        return;
    if (row >= 0 && row < nameRowCount)
        Binding::unbind(control, QStringLiteral("value"));
    else if (row == genderRow)
        Binding::unbind(control, QStringLiteral("selectedTag"));
}
