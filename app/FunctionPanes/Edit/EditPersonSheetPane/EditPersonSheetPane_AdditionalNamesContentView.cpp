/*
 * Shows a person's additional names as a three-column list and lets the user add, edit and remove
 * them. A row is a QVariant standing either for a preset type number or for a name object, and
 * m_placeholders tells the two apart, so the cell methods ask it before they touch a name.
 * updateRows rebuilds m_rows from the person and renews the watching of the names. The preset
 * types come from the preferences, are filtered by placeholderNameTypes and have to reach
 * m_placeholders before updateRows runs. After teardown the person pointer is null, and the
 * methods that need a person do nothing.
 */
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_AdditionalNamesContentView.h"

#include "app/Controls/CheckBoxSelectionView.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/ManagementSheets/ModelMenuItem.h"
#include "app/ManagementSheets/ValueMenus.h"

#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <memory>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPersonSheetPane_AdditionalNamesContentView)

namespace {
constexpr qint64 typeColumn = 0;
// Indexed by column number, so the order must match listColumns: column 2 reads and writes
// lastName. typeColumn has to stay the index of "type".
const char *const columnKeys[] = {"type", "firstName", "lastName"};

QString text(const char *key)
{
    return L(EditPersonKeys::TextTable, key);
}

// Folds null, an object of another class and a deleted name into one null result, so callers need
// a single test.
AdditionalName *additionalName(ManagedObject *object)
{
    auto *name = dynamic_cast<AdditionalName *>(object);
    return name && name->isAlive() ? name : nullptr;
}

// The married name alone has a row of its own until the user chooses otherwise.
constexpr int marriedNameType = 3;
} // namespace

// A root object that is not a Person leaves m_person null, and the list then works without names.
// The functions given to m_placeholders are its access to the model: in order they read an
// object's type, make a name, remove one and tell whether one is empty.
EditPersonSheetPane_AdditionalNamesContentView::EditPersonSheetPane_AdditionalNamesContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetObjectListContentSubView(sheet, contentView)
    , m_person(contentView ? dynamic_cast<Person *>(contentView->rootObject()) : nullptr)
    , m_placeholders({
          [](ManagedObject *object) {
              // A name that is gone yields an invalid value, which cannot be mistaken for a type
              // number such as 0.
              AdditionalName *name = additionalName(object);
              return name ? QVariant(name->type()) : QVariant();
          },
          [this](const QVariant &type) -> ManagedObject * {
              if (!m_person || !m_person->isAlive())
                  return nullptr;
              // The type is set before the name is handed back, so the new name already belongs to
              // the preset row it was made for.
              AdditionalName *name = m_person->addAdditionName();
              if (name)
                  name->setType(type.toInt());
              return name;
          },
          [this](ManagedObject *object) {
              if (AdditionalName *name = additionalName(object); name && m_person)
                  m_person->removeAdditionalName(name);
          },
          [](ManagedObject *object) {
              // A name that is gone counts as empty too.
              AdditionalName *name = additionalName(object);
              return !name || name->isEmpty();
          },
          {},
          false,
      })
{
    // The preset types must be in place before updateRows, which builds the rows from them.
    m_placeholders.setPlaceholderTypes(placeholderNameTypes(preferences()));
    watchRootObject(m_person, {QStringLiteral("additionalNames")});
    updateRows();
}

EditPersonSheetPane_AdditionalNamesContentView::~EditPersonSheetPane_AdditionalNamesContentView() = default;

// Prefers the sheet's own preferences object and falls back to the user defaults. Reading and
// writing the preset types both go through here, so they use the same store.
KeyValueCoding *EditPersonSheetPane_AdditionalNamesContentView::preferences() const
{
    EditSheetView *sheet = editSheetView();
    KeyValueCoding *preferences = sheet ? sheet->objectForPreferences() : nullptr;
    return preferences ? preferences : UserDefaults::standardUserDefaults();
}

// Turns the stored setting into a sorted list of distinct, known type numbers. Stored values "3",
// 3 and "x" give just 3, provided allTypes contains it: the text converts, the second is a
// duplicate and the last is no number.
QVariantList EditPersonSheetPane_AdditionalNamesContentView::placeholderNameTypes(KeyValueCoding *preferences)
{
    const QVariant stored = preferences
        ? preferences->valueForKey(QString::fromLatin1(EditPersonKeys::PlaceholderNameTypesKey))
        : QVariant();
    // Only a missing setting brings the default. A stored empty list is valid and means that the
    // user wants no preset rows.
    if (!stored.isValid())
        return {QVariant(marriedNameType)};
    // Stored settings may read back as texts; the rows compare the types as numbers.
    QList<int> types;
    for (const QVariant &value : stored.toList()) {
        bool ok = false;
        const int type = value.toInt(&ok);
        if (ok && AdditionalName::allTypes().contains(type) && !types.contains(type))
            types.append(type);
    }
    // Orders by type number, so the order in which the types were stored has no influence: 5, 3
    // becomes 3, 5.
    std::sort(types.begin(), types.end());
    QVariantList result;
    for (int type : types)
        result.append(type);
    return result;
}

// Asks the content view directly; without a content view the answer is that editing is allowed.
bool EditPersonSheetPane_AdditionalNamesContentView::isReadOnlyView() const
{
    EditSheetViewContentView *content = editSheetViewContentView();
    return content && content->isInReadOnlyMode();
}

void EditPersonSheetPane_AdditionalNamesContentView::updateRows()
{
    reloadRowsAnnouncingCount([this] {
        // Stays empty without a living person. The rows are still built then, so preset rows can
        // appear without any name.
        QList<ManagedObject *> names;
        if (m_person && m_person->isAlive())
            for (AdditionalName *name : m_person->additionalNames())
                names.append(name);
        // These are the three values the cells show. The watching is renewed with every rebuild
        // because the set of names may have changed.
        watchRows(names, {QStringLiteral("type"), QStringLiteral("firstName"), QStringLiteral("lastName")});
        m_rows = m_placeholders.rowsForObjects(names);
    });
}

QString EditPersonSheetPane_AdditionalNamesContentView::title() const
{
    return text("_AdditionalNamesContentView_Title");
}

// Counts the model's names, not m_rows: two names plus one unfilled preset row give 2.
QString EditPersonSheetPane_AdditionalNamesContentView::countDisplayString() const
{
    // Empty placeholder rows hold no name and are not counted.
    return countString(m_person && m_person->isAlive() ? m_person->additionalNames().size() : 0);
}

// Built once and shared by all instances, so nothing in it may depend on a person or a row. The
// three shares add up to 0.99999, just under the full width.
const QList<EditSheetListColumn> &EditPersonSheetPane_AdditionalNamesContentView::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    // The type's cell depends on the row (controlClassForRow).
    static const QList<EditSheetListColumn> columns = {
        {.key = "type",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Type",
            .width = Column::share(0.33333f)},
        {.key = "firstName",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_FirstName",
            .width = Column::share(0.33333f),
            .cell = Cell::TextField},
        {.key = "lastName",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_LastName",
            .width = Column::share(0.33333f),
            .cell = Cell::TextField},
    };
    return columns;
}

// A row number outside the list gives an invalid value, as can happen when the rows have shrunk
// since the number was taken.
QVariant EditPersonSheetPane_AdditionalNamesContentView::representedObjectForRow(qint64 row)
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariant();
}

// Passes the row's object through additionalName, so a name deleted since the last rebuild comes
// back as null.
AdditionalName *EditPersonSheetPane_AdditionalNamesContentView::nameOfRow(const QVariant &row) const
{
    return additionalName(m_placeholders.objectOfRow(row));
}

EditSheetListControlFactory EditPersonSheetPane_AdditionalNamesContentView::controlClassForRow(
    const QVariant &object, qint64 column)
{
    if (column == typeColumn) {
        // A preset row stands for its type, which therefore cannot be changed: it gets a plain
        // label, while other rows get a menu of types.
        if (m_placeholders.isPlaceholderRow(object))
            return [](BaseEditSheetListContentSubViewRowView *row) {
                return new EditSheetListLabelControl(row);
            };
        return [](BaseEditSheetListContentSubViewRowView *row) {
            return new EditSheetListPopUpMenuControl(row);
        };
    }
    return SharedEditSheetObjectListContentSubView::controlClassForRow(object, column);
}

void EditPersonSheetPane_AdditionalNamesContentView::configureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    SharedEditSheetObjectListContentSubView::configureControl(control, object, column);
    if (column != typeColumn)
        return;
    if (auto *popUp = qobject_cast<EditSheetListPopUpMenuControl *>(control)) {
        // The menu is only a source: menuItemsOfMenu takes the items from it before the unique_ptr
        // deletes it at the end of this block. Tag mode makes the control's value the type number,
        // which is what valueForRow delivers and setValueOfRow expects.
        std::unique_ptr<QMenu> menu(AdditionalNameMenus::menuForAdditionalNameType());
        popUp->setValueMode(EditSheetListPopUpMenuControl::TagMode);
        popUp->setMenu(EditSheetListPopUpMenuControl::menuItemsOfMenu(menu.get()));
    } else if (auto *label = qobject_cast<EditSheetListLabelControl *>(control)) {
        label->setWraps(true);
    }
}

// A preset row keeps its label whether or not a name exists for it, so the greying is worked out
// at every reconfiguration and not just once in configureControl.
void EditPersonSheetPane_AdditionalNamesContentView::reconfigureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    SharedEditSheetObjectListContentSubView::reconfigureControl(control, object, column);
    // An empty placeholder row shows its type greyed.
    if (column == typeColumn && m_placeholders.isPlaceholderRow(object))
        if (auto *label = qobject_cast<EditSheetListLabelControl *>(control))
            label->setHasPlaceholderColoring(!m_placeholders.objectForPlaceholderType(object));
}

QVariant EditPersonSheetPane_AdditionalNamesContentView::valueForRow(const QVariant &object, qint64 column)
{
    // Keeps the column within columnKeys, which is indexed below.
    if (column < 0 || column > 2)
        return QVariant();
    if (m_placeholders.isPlaceholderRow(object)) {
        // The label shows text, so a preset row returns the type's text here; an ordinary row
        // returns the number, which its menu matches by tag.
        if (column == typeColumn)
            return AdditionalName::typeStringForType(object.toInt());
        return m_placeholders.valueForPlaceholderType(object, QString::fromLatin1(columnKeys[column]));
    }
    AdditionalName *name = nameOfRow(object);
    if (!name)
        return QVariant();
    return name->valueForKey(QString::fromLatin1(columnKeys[column]));
}

void EditPersonSheetPane_AdditionalNamesContentView::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    // The range test must come before columnKeys is indexed.
    if (isReadOnly() || column < 0 || column > 2)
        return;
    const QString key = QString::fromLatin1(columnKeys[column]);
    if (m_placeholders.isPlaceholderRow(object)) {
        // The type of a placeholder row is the row's own.
        if (column != typeColumn)
            m_placeholders.setValueForPlaceholderType(value, object, key);
        return;
    }
    // Null if the name was deleted while its cell was still being edited; the late value is then
    // dropped.
    AdditionalName *name = nameOfRow(object);
    if (!name)
        return;
    if (column == typeColumn) {
        // An invalid value would convert to 0 and set a type nobody chose, so it is ignored. Equal
        // values are not written, here or below, which spares the model needless changes.
        if (value.isValid() && name->type() != value.toInt())
            name->setType(value.toInt());
    } else if (name->valueForKey(key) != value) {
        name->setValueForKey(value, key);
    }
}

// Types sort by their displayed text. valueForRow would not do, as it gives text for preset rows
// and numbers for the others, and the two would not compare sensibly.
QVariant EditPersonSheetPane_AdditionalNamesContentView::sortingValueForRow(
    const QVariant &object, qint64 column)
{
    if (column == typeColumn) {
        if (m_placeholders.isPlaceholderRow(object))
            return AdditionalName::typeStringForType(object.toInt());
        AdditionalName *name = nameOfRow(object);
        return name ? name->typeString() : QString();
    }
    return valueForRow(object, column);
}

QList<QWidget *> EditPersonSheetPane_AdditionalNamesContentView::buttonsForRow(const QVariant &object)
{
    return {optionsButtonForRow(object)};
}

QMenu *EditPersonSheetPane_AdditionalNamesContentView::menuForImagePopUpButton(ImagePopUpButton *button)
{
    auto *menu = new QMenu(button);
    // A menu is made for each opening and deletes itself when closed; if the button goes first,
    // the menu goes with it as its child.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Stays null in read-only mode and for a row without a living name; the menu then consists of
    // one disabled item.
    AdditionalName *name = button && !isReadOnly() ? nameOfRow(button->userData()) : nullptr;
    if (name) {
        QAction *remove = menu->addAction(text("_RemoveAdditionalNameButton"));
        remove->setObjectName(QStringLiteral("removeAdditionalNameItem"));
        QPointer<ManagedObjectContext> context = name->managedObjectContext();
        const QString id = context ? context->idForObject(name) : QString();
        QPointer<EditPersonSheetPane_AdditionalNamesContentView> self(this);
        // Found again by identifier: the name may have gone while the menu was open.
        connect(remove, &QAction::triggered, this, [self, context, id] {
            // The lookup may find nothing any more; removeAdditionalName returns at once on null.
            if (self && context)
                self->removeAdditionalName(dynamic_cast<AdditionalName *>(context->objectForID(id)));
        });
    } else {
        QAction *none = menu->addAction(text("_NoActionsAvailableForAdditionalNameButton"));
        none->setEnabled(false);
    }
    return menu;
}

void EditPersonSheetPane_AdditionalNamesContentView::buildButtons()
{
    SharedEditSheetObjectListContentSubView::buildButtons();
    // A read-only view or one without a person gets no add button, so m_addButton may be null.
    if (isReadOnly() || !m_person)
        return;
    m_addButton = standardPopUpButton();
    m_addButton->setObjectName(QStringLiteral("addAdditionalNameButton"));
    m_addButton->setText(text("_AddAdditionalNameButton"));
    QMenu *menu = m_addButton->menu();
    // This menu is deleted at the end of the function together with its actions, so each entry is
    // copied into the button's own menu as a new action.
    std::unique_ptr<QMenu> types(AdditionalNameMenus::menuForAdditionalNameType());
    for (QAction *type : types->actions()) {
        if (type->isSeparator()) {
            menu->addSeparator();
            continue;
        }
        const int tag = ModelMenuItem::tag(type);
        QAction *item = menu->addAction(type->text());
        ModelMenuItem::setTag(item, tag);
        // The type number is captured by value, because the action it was read from no longer
        // exists when the user clicks.
        connect(item, &QAction::triggered, this, [this, tag] { addAdditionalName(tag); });
    }
    addButton(m_addButton);
}

bool EditPersonSheetPane_AdditionalNamesContentView::showOptionsButton() const
{
    return !isReadOnlyView();
}

QWidget *EditPersonSheetPane_AdditionalNamesContentView::viewForOptions()
{
    // The view is the block's: the one made for the opening before goes now (unless a popover still
    // shows it), and the last goes with the block even when a popover outlives it.
    if (m_optionsView && m_optionsView->parentWidget() == this)
        delete m_optionsView.data();
    // Owned by the block and hidden until it is shown as options. Once another widget has become
    // its parent, the test above no longer deletes it.
    auto *view = new QWidget(this);
    view->hide();
    m_optionsView = view;
    view->setObjectName(QStringLiteral("presetAdditionalNamesView"));
    view->resize(300, 400);
    auto *explanation = new QLabel(text("_SelectPresetAdditionalNames"), view);
    explanation->setWordWrap(true);
    explanation->setGeometry(0, 0, 300, 50);
    auto *types = new CheckBoxSelectionView(view);
    types->setGeometry(0, 50, 300, 350);
    const QVariantList presets = m_placeholders.placeholderTypes();
    // Every known type gets a row, ticked if it is a preset. The identifier is the number as text,
    // so type 3 becomes "3" and typeSelectorChanged converts it back.
    for (int type : AdditionalName::allTypes())
        types->addRow(QString::number(type), AdditionalName::typeStringForType(type), QIcon(),
            presets.contains(QVariant(type)));
    types->sortRowsByLabel();
    types->finishedAdding();
    // The view can be reparented to a popover, so its callback checks that the block still exists.
    QPointer<EditPersonSheetPane_AdditionalNamesContentView> self(this);
    types->setChangesAction([self](CheckBoxSelectionView *changed) {
        if (self)
            self->typeSelectorChanged(changed);
    });
    return view;
}

// Stores the ticked types, then reads them back through placeholderNameTypes, so the rows follow
// the same filtered and sorted list as at the next start. Unticking everything stores an empty
// list and removes all preset rows instead of bringing back the default.
void EditPersonSheetPane_AdditionalNamesContentView::typeSelectorChanged(CheckBoxSelectionView *view)
{
    if (!view)
        return;
    QVariantList stored;
    for (const QVariant &identifier : view->checkedIdentifiers())
        stored.append(identifier.toInt());
    preferences()->setValueForKey(stored, QString::fromLatin1(EditPersonKeys::PlaceholderNameTypesKey));
    m_placeholders.setPlaceholderTypes(placeholderNameTypes(preferences()));
    // Needed because a changed preference alters nothing in the person, whose names are what the
    // list watches.
    updateRows();
}

// Makes the name at once, still without first and last name, whereas a preset row makes one only
// when something is typed.
void EditPersonSheetPane_AdditionalNamesContentView::addAdditionalName(int type)
{
    if (isReadOnly() || !m_person || !m_person->isAlive())
        return;
    AdditionalName *name = m_person->addAdditionName();
    if (!name)
        return;
    name->setType(type);
    // The new name's row takes the keyboard once it is there.
    setRowWithRepresentedObjectToMakeFirstResponderOnNextRebuild(kvcVariant(name));
}

// Accepts null and deleted names, since the menu action passes on whatever its lookup finds.
void EditPersonSheetPane_AdditionalNamesContentView::removeAdditionalName(AdditionalName *name)
{
    if (!name || !name->isAlive() || !m_person || isReadOnly())
        return;
    // No cell keeps editing the name that goes.
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();
    m_person->removeAdditionalName(name);
}

void EditPersonSheetPane_AdditionalNamesContentView::teardown()
{
    // Deletes the options view even if a popover has become its parent. If it is already gone, the
    // QPointer is null and the delete does nothing.
    delete m_optionsView.data();
    // Cleared together with the rows before the base class tears down, so a call arriving during
    // that finds no person and no rows.
    m_person = nullptr;
    m_rows.clear();
    SharedEditSheetObjectListContentSubView::teardown();
}
