/*
 * Adapts the two-list choice sheet to report sections made of persons or families, and adds a menu
 * that sorts the chosen list. The entity name, derived once from the section's class, decides the
 * texts, the menu entries, the accepted objects and which sorts apply. When the sheet appears, the
 * base class loads the chosen objects, then this class fills texts and menus and has the available
 * objects fetched, sorted and filtered. The sorts order a copy and pass it to setSelectedObjects,
 * and the section itself is written only in saveChosenObjects.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookObjectBasedReportGeneratorSectionItemConfigurationSheet.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookSectionObjectsTableModel.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookFamilyBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/StringFolding.h"

#include "platform/ClassRegistry.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

// The book editor opens it by name for the item, with its controller.
KW_REGISTER_CLASS(
    BookObjectBasedReportGeneratorSectionItemConfigurationSheet, BaseSheet, BookBaseItem *, BookController *)

namespace {
// Shared by the texts built with key(); the header title uses a different prefix and is spelled
// out in full.
constexpr char Prefix[] = "_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_";

QString key(const char *meaning)
{
    return QLatin1String(Prefix) + QLatin1String(meaning);
}

// A null section fails both casts and gives an empty name, which the constructor taking a
// BookBaseItem relies on.
QString entityNameOfSection(const BookBaseReportGeneratorSection *section)
{
    if (dynamic_cast<const BookPersonBasedReportGeneratorSection *>(section))
        return QStringLiteral("Person");
    if (dynamic_cast<const BookFamilyBasedReportGeneratorSection *>(section))
        return QStringLiteral("Family");
    // With an empty name the sheet fetches nothing, accepts no object and leaves both menus empty.
    return QString();
}

// Ascending by text in the collation order, each text computed once.
template<class TextOf>
void sortByText(QList<BaseObject *> &objects, TextOf textOf)
{
    StringFolding::sortByCollation(objects, textOf);
}
} // namespace

BookObjectBasedReportGeneratorSectionItemConfigurationSheet::
    BookObjectBasedReportGeneratorSectionItemConfigurationSheet(
        BookBaseReportGeneratorSection *section, BookController *controller)
    : BookObjectsChoiceSheet(section, controller)
    , m_entityName(entityNameOfSection(section))
{
    // Run here and not in the base constructor, where virtual calls would not reach this class.
    // The entity name is set before it, so the overrides can already answer.
    init();
}

// An item that is no report section becomes a null section. The sheet is still built, but it has
// no entity and its done returns without saving.
BookObjectBasedReportGeneratorSectionItemConfigurationSheet::
    BookObjectBasedReportGeneratorSectionItemConfigurationSheet(
        BookBaseItem *item, BookController *controller)
    : BookObjectBasedReportGeneratorSectionItemConfigurationSheet(
        dynamic_cast<BookBaseReportGeneratorSection *>(item), controller)
{
}

QString BookObjectBasedReportGeneratorSectionItemConfigurationSheet::titleForHeader() const
{
    return text(QStringLiteral("_BookObjectBasedSectionItemConfigurationSheet_HeaderTitle"));
}

// For a family section "InfoColumnTitle" becomes the prefix followed by "Family_InfoColumnTitle".
// Every other entity name, the empty one included, takes the "Person_" texts.
QString BookObjectBasedReportGeneratorSectionItemConfigurationSheet::entityText(const char *meaning) const
{
    return text(
        key(m_entityName == QLatin1String("Family") ? "Family_" : "Person_") + QLatin1String(meaning));
}

// The base class passes its row of tools as the second layout, after a stretch, so the button
// stands at the right end of the row that begins with the actions button.
void BookObjectBasedReportGeneratorSectionItemConfigurationSheet::addOwnControls(
    QBoxLayout *, QBoxLayout *selectedHeader)
{
    m_sortPopupButton = new QPushButton(text(key("SortButton")));
    m_sortPopupButton->setObjectName(QStringLiteral("sortPopupButton"));
    // Left empty here; sheetWillAppear adds the entries that suit the entity.
    m_sortMenu = new QMenu(m_sortPopupButton);
    m_sortMenu->setObjectName(QStringLiteral("sortMenu"));
    m_sortPopupButton->setMenu(m_sortMenu);
    // The button was made without a parent. The layout is already part of the sheet's grid, so
    // adding the button gives it one.
    selectedHeader->addWidget(m_sortPopupButton);
}

void BookObjectBasedReportGeneratorSectionItemConfigurationSheet::sheetWillAppear()
{
    // Must come first: it loads the chosen objects, which updateAvailableObjects at the end leaves
    // out of the left table.
    BookObjectsChoiceSheet::sheetWillAppear();
    const bool persons = m_entityName == QLatin1String("Person");
    const bool families = m_entityName == QLatin1String("Family");
    descriptionTextField()->setText(entityText("DescriptionText"));
    availableObjectsLabel()->setText(entityText("AvailableObjectsLabel"));
    selectedObjectsLabel()->setText(entityText("SelectedObjectsLabel"));
    // Only persons have a gender to show in the icon column; the other tables get a null image.
    const QImage genderHeader =
        persons ? BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GenderTableHeader")) : QImage();
    for (BookSectionObjectsTableModel *model : {availableObjectsModel(), selectedObjectsModel()}) {
        model->setInfoColumnTitle(entityText("InfoColumnTitle"));
        model->setIconColumnHeaderImage(genderHeader);
    }

    // Filled once: the entity never changes.
    QMenu *actions = actionsMenu();
    if (actions->isEmpty() && (persons || families)) {
        addMenuAction(actions, key("AddAll"), "addAllAction", &BookObjectsChoiceSheet::addAllAction);
        addMenuAction(actions, key("RemoveAll"), "removeAllAction", &BookObjectsChoiceSheet::removeAllAction);
        actions->addSeparator();
        if (persons) {
            addMenuAction(actions, key("OnlyLivingPersons"), "selectOnlyLivingPersons",
                &BookObjectsChoiceSheet::selectOnlyLivingPersons);
            addMenuAction(actions, key("OnlyDeadPersons"), "selectOnlyDeadPersons",
                &BookObjectsChoiceSheet::selectOnlyDeadPersons);
            actions->addSeparator();
            addMenuAction(actions, key("SelectPersonsFromScope"), "selectObjectsFromScope",
                &BookObjectsChoiceSheet::selectObjectsFromScope);
        } else {
            addMenuAction(actions, key("OnlyMarriedPersonsFamilies"), "selectOnlyMarriedPersonsFamilies",
                &BookObjectsChoiceSheet::selectOnlyMarriedPersonsFamilies);
            addMenuAction(actions, key("OnlyDivorcedPersonsFamilies"), "selectOnlyDivorcedPersonsFamilies",
                &BookObjectsChoiceSheet::selectOnlyDivorcedPersonsFamilies);
            actions->addSeparator();
            addMenuAction(actions, key("SelectFamiliesFromScope"), "selectObjectsFromScope",
                &BookObjectsChoiceSheet::selectObjectsFromScope);
        }
    }
    // The test for an empty menu keeps the entries from doubling when the sheet appears again.
    if (m_sortMenu && m_sortMenu->isEmpty() && (persons || families)) {
        // addMenuAction takes methods of the base class only, so the sorts declared in this class
        // need their own helper.
        const auto add = [this](const char *meaning, const char *name,
                             void (BookObjectBasedReportGeneratorSectionItemConfigurationSheet::*action)()) {
            QAction *item = m_sortMenu->addAction(text(key(meaning)));
            item->setObjectName(QString::fromLatin1(name));
            // The method pointer is captured by value because the action fires long after this
            // helper has returned.
            connect(item, &QAction::triggered, this, [this, action] { (this->*action)(); });
        };
        add("SortByName", "sortByNameAction",
            &BookObjectBasedReportGeneratorSectionItemConfigurationSheet::sortByNameAction);
        // These three sorts read fields of Person, so a family section is offered the sort by name
        // alone.
        if (persons) {
            add("SortByBirthDateAscending", "sortByBirthDateAscendingAction",
                &BookObjectBasedReportGeneratorSectionItemConfigurationSheet::sortByBirthDateAscendingAction);
            add("SortByBirthDateDescending", "sortByBirthDateDescendingAction",
                &BookObjectBasedReportGeneratorSectionItemConfigurationSheet::
                    sortByBirthDateDescendingAction);
            add("SortByGender", "sortByGenderAction",
                &BookObjectBasedReportGeneratorSectionItemConfigurationSheet::sortByGenderAction);
        }
    }

    // The order of these calls matters: fetching ends with a sort by the column and direction set
    // first, and the last call filters the sorted list that the fetch produced.
    resetAvailableSortForCurrentEntity();
    fetchAllObjectsOfCurrentEntity();
    updateAvailableObjects();
}

// Reads the section's entries in their book order, which becomes the first order of the chosen
// list.
QList<BaseObject *>
BookObjectBasedReportGeneratorSectionItemConfigurationSheet::chosenObjectsOfSection() const
{
    QList<BaseObject *> objects;
    BookBaseReportGeneratorSection *section = reportGeneratorSection();
    if (!section || !section->isAlive())
        return objects;
    for (BookBaseItem *child : section->orderedChildren()) {
        auto *entry = dynamic_cast<BookBaseObjectReportGenerator *>(child);
        BaseObject *object = entry ? entry->baseObject() : nullptr;
        // Entries without a living object of the right kind are passed over. An object entered
        // twice keeps its first place, so A, B, A gives A, B.
        if (object && object->isAlive() && acceptsObject(object) && !objects.contains(object))
            objects.append(object);
    }
    return objects;
}

void BookObjectBasedReportGeneratorSectionItemConfigurationSheet::saveChosenObjects(
    bool rename, const QString &name, const QList<BaseObject *> &objects)
{
    BookBaseReportGeneratorSection *section = reportGeneratorSection();
    BookController *controller = bookController();
    if (!section || !controller)
        return;
    // Name and objects change inside one callback, so the controller handles them as one update.
    // The lambda captures by reference and must therefore run before this method returns.
    controller->updateItemFromConfigurationSheet(section, [&] {
        if (rename)
            section->setName(name);
        controller->updateObjectBasedReportGeneratorSection(section, objects);
    });
}

// Differs from the type of the chosen table, so that a drop there can tell an added object from a
// moved one.
QString BookObjectBasedReportGeneratorSectionItemConfigurationSheet::dragFromAvailableType() const
{
    return QStringLiteral("BookObjectBasedReportGeneratorSectionItemConfigurationSheetDragFromAvailableType");
}

QString BookObjectBasedReportGeneratorSectionItemConfigurationSheet::dragFromSelectedType() const
{
    return QStringLiteral("BookObjectBasedReportGeneratorSectionItemConfigurationSheetDragFromSelectedType");
}

// Keeps the chosen list to one kind, on which the static_casts of the sorts depend. Section
// entries, scope results and drops pass through this test; the remaining objects come from a fetch
// by entity name.
bool BookObjectBasedReportGeneratorSectionItemConfigurationSheet::acceptsObject(
    const BaseObject *object) const
{
    if (m_entityName == QLatin1String("Person"))
        return dynamic_cast<const Person *>(object);
    if (m_entityName == QLatin1String("Family"))
        return dynamic_cast<const Family *>(object);
    return false;
}

void BookObjectBasedReportGeneratorSectionItemConfigurationSheet::sortSelectedObjects(
    const std::function<bool(BaseObject *, BaseObject *)> &lessThan)
{
    QList<BaseObject *> objects = selectedObjects();
    // Stable, so objects that compare equal keep the order the user gave them.
    std::stable_sort(objects.begin(), objects.end(), lessThan);
    setSelectedObjects(objects);
}

void BookObjectBasedReportGeneratorSectionItemConfigurationSheet::sortByNameAction()
{
    QList<BaseObject *> objects = selectedObjects();
    if (m_entityName == QLatin1String("Person")) {
        // By last name, then first name, then the full name as it sorts: the most significant key
        // sorted last, each sort stable.
        sortByText(objects,
            [](BaseObject *object) { return static_cast<Person *>(object)->cached_fullNameForSorting(); });
        // Take (B, Y), (A, Z), (B, X) as last and first names: this pass gives (B, X), (B, Y), (A,
        // Z), and the next one gives (A, Z), (B, X), (B, Y).
        sortByText(objects, [](BaseObject *object) { return static_cast<Person *>(object)->firstName(); });
        sortByText(objects, [](BaseObject *object) { return static_cast<Person *>(object)->lastName(); });
    } else {
        // An empty entity name also leads here, but then the chosen list is empty and nothing is
        // cast.
        sortByText(objects, [](BaseObject *object) { return static_cast<Family *>(object)->familyName(); });
    }
    setSelectedObjects(objects);
}

namespace {
// Undated persons first, as an empty value sorts.
bool bornBefore(BaseObject *a, BaseObject *b)
{
    // Two undated persons count as equal, and an undated one comes before any dated one but never
    // the other way round. This keeps the strict ordering that std::stable_sort requires.
    const QDateTime first = static_cast<Person *>(a)->cached_birthDateAsDate();
    const QDateTime second = static_cast<Person *>(b)->cached_birthDateAsDate();
    if (!first.isValid() || !second.isValid())
        return !first.isValid() && second.isValid();
    return first < second;
}
} // namespace

void BookObjectBasedReportGeneratorSectionItemConfigurationSheet::sortByBirthDateAscendingAction()
{
    if (m_entityName == QLatin1String("Person"))
        sortSelectedObjects(bornBefore);
}

void BookObjectBasedReportGeneratorSectionItemConfigurationSheet::sortByBirthDateDescendingAction()
{
    // Swaps the arguments instead of negating the result, since a negation would put equal dates
    // before each other both ways. Undated persons come last here, and equal dates keep their
    // order.
    if (m_entityName == QLatin1String("Person"))
        sortSelectedObjects([](BaseObject *a, BaseObject *b) { return bornBefore(b, a); });
}

void BookObjectBasedReportGeneratorSectionItemConfigurationSheet::sortByGenderAction()
{
    // Persons of the same gender keep their order, so sorting by name first and by gender next
    // leaves each group sorted by name.
    if (m_entityName == QLatin1String("Person"))
        sortSelectedObjects([](BaseObject *a, BaseObject *b) {
            return static_cast<Person *>(a)->gender() < static_cast<Person *>(b)->gender();
        });
}
