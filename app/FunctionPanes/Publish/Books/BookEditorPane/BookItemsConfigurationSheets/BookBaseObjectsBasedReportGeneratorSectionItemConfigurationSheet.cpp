/*
 * Fills a two-list chooser for one report section from the entities its report supports. The
 * constructor derives the entity list from the report generator class, sheetWillAppear() puts it
 * into the pop-up, and selectedEntityChanged() points the available list and its headers at the
 * row chosen. m_selectedEntityName is the state these steps and the actions menu share, so it is
 * set before the lists are refreshed. Saving goes the other way: the chosen objects are written
 * into the section, through the controller when there is one.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet.h"

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookSectionObjectsTableModel.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectsBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/SoftCheck.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

// The argument types listed here match the BookBaseItem constructor below, so a change to its
// parameters has to be made here too.
KW_REGISTER_CLASS(BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet, BaseSheet, BookBaseItem *,
    BookController *)

namespace {
constexpr char Prefix[] = "_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_";
// The two scope commands take their text from this second family of keys instead of Prefix.
constexpr char FirstTwinPrefix[] = "_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_";

// Builds a full text key: "AddAll" becomes
// "_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_AddAll".
QString key(const char *meaning)
{
    return QLatin1String(Prefix) + QLatin1String(meaning);
}

// These are the names for which this sheet has headers, menu commands and a check in
// acceptsObject(); a further entity needs a branch in each of those places.
bool isSupportedEntity(const QString &name)
{
    return name == QLatin1String("Person") || name == QLatin1String("Family");
}
} // namespace

BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::
    BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet(
        BookBaseObjectsBasedReportGeneratorSection *section, BookController *controller)
    : BookObjectsChoiceSheet(section, controller)
{
    // A null section leaves the entity list empty. The names are set before init(), so they are in
    // place for whatever it sets up.
    if (section)
        setEntityNames(
            BookGeneratorClasses::entityNamesOfSupportedBaseObjects(section->reportGeneratorClassName()));
    init();
}

// An item of another kind turns into null in the cast, and the sheet is then made without a
// section or entities.
BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::
    BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet(
        BookBaseItem *item, BookController *controller)
    : BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet(
        dynamic_cast<BookBaseObjectsBasedReportGeneratorSection *>(item), controller)
{
}

BookBaseObjectsBasedReportGeneratorSection *
BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::objectsBasedReportGeneratorSection() const
{
    // A static cast is enough, as both constructors hand the base class either this section type
    // or null.
    return static_cast<BookBaseObjectsBasedReportGeneratorSection *>(reportGeneratorSection());
}

void BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::setEntityNames(
    const QStringList &names)
{
    // A report naming another entity is a fault of the report: the sheet still offers the ones it
    // can list.
    m_entityNames.clear();
    for (const QString &name : names) {
        // An unsupported name is skipped and a repeated one is kept once, in first-seen order:
        // "Family", "Event", "Person", "Family" gives "Family", "Person", and the pop-up starts on
        // "Family".
        KW_CHECK(isSupportedEntity(name), continue);
        if (!m_entityNames.contains(name))
            m_entityNames.append(name);
    }
}

QString BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::titleForHeader() const
{
    return text(QStringLiteral("_BookBaseObjectsBasedSectionItemConfigurationSheet_HeaderTitle"));
}

void BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::addOwnControls(
    QBoxLayout *availableHeader, QBoxLayout *)
{
    // The pop-up starts empty and without a parent: sheetWillAppear() fills it and the layout
    // gives it a parent. The second layout gets no control.
    m_selectedEntityPopupButton = new QComboBox;
    m_selectedEntityPopupButton->setObjectName(QStringLiteral("selectedEntityPopupButton"));
    availableHeader->addWidget(m_selectedEntityPopupButton);
}

void BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::sheetWillAppear()
{
    BookObjectsChoiceSheet::sheetWillAppear();
    availableObjectsLabel()->setText(text(key("AvailableObjectsLabel")));
    selectedObjectsLabel()->setText(text(key("SelectedObjectsLabel")));
    // The chosen list may hold both: its date column is named for neither.
    selectedObjectsModel()->setInfoColumnTitle(L("CoreCommon", "_Common_Date"));

    {
        // On a later appearance the connection below already exists, so without this blocker
        // clear() and addItem() could run selectedEntityChanged() on a half-filled pop-up.
        const QSignalBlocker blocker(m_selectedEntityPopupButton);
        m_selectedEntityPopupButton->clear();
        // The row shows the text for the entity and carries the plain entity name as its data,
        // which selectedEntityChanged() reads back. The "%1" passes through key() untouched and is
        // filled by arg().
        for (const QString &name : std::as_const(m_entityNames))
            m_selectedEntityPopupButton->addItem(text(key("%1").arg(name)), name);
        // With no entities the index is -1, so currentData() is empty and the selected name
        // becomes empty too.
        m_selectedEntityPopupButton->setCurrentIndex(m_entityNames.isEmpty() ? -1 : 0);
    }
    // UniqueConnection keeps a second appearance from connecting the same slot twice.
    connect(m_selectedEntityPopupButton, &QComboBox::currentIndexChanged, this,
        &BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::selectedEntityChanged,
        Qt::UniqueConnection);
    // The blocked signals told nobody about the first row, so this direct call loads the lists for
    // it.
    selectedEntityChanged();

    connect(actionsMenu(), &QMenu::aboutToShow, this,
        &BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::addActionsToActionsPopUpButton,
        Qt::UniqueConnection);
    // Fills the menu once now as well, after the entity is known, since its commands depend on it.
    addActionsToActionsPopUpButton();
    descriptionTextField()->setText(text(key("DescriptionText")));
}

void BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::selectedEntityChanged()
{
    // Stored before anything else, because currentEntityName() hands this value to the base class,
    // whose reset, fetch and update follow.
    m_selectedEntityName =
        m_selectedEntityPopupButton ? m_selectedEntityPopupButton->currentData().toString() : QString();
    const bool persons = m_selectedEntityName == QLatin1String("Person");
    BookSectionObjectsTableModel *available = availableObjectsModel();
    // A null image clears the header for families and for an empty selection.
    available->setIconColumnHeaderImage(
        persons ? BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GenderTableHeader")) : QImage());
    available->setInfoColumnTitle(m_selectedEntityName.isEmpty()
            ? QString()
            : text(key(persons ? "Person_InfoColumnTitle" : "Family_InfoColumnTitle")));
    // The chosen list stays as it is, objects of the other entity included.
    resetAvailableSortForCurrentEntity();
    fetchAllObjectsOfCurrentEntity();
    updateAvailableObjects();
}

void BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::addActionsToActionsPopUpButton()
{
    QMenu *menu = actionsMenu();
    // Emptied first, as this runs at each opening and would otherwise append the commands again.
    menu->clear();
    QAction *first = menu->addAction(text(key("Select...")));
    // Disabled, so the heading row cannot be triggered.
    first->setEnabled(false);
    addMenuAction(menu, key("AddAll"), "addAllAction", &BookObjectsChoiceSheet::addAllAction);
    addMenuAction(menu, key("RemoveAll"), "removeAllAction", &BookObjectsChoiceSheet::removeAllAction);
    if (m_selectedEntityName == QLatin1String("Person")) {
        menu->addSeparator();
        addMenuAction(menu, key("OnlyLivingPersons"), "selectOnlyLivingPersons",
            &BookObjectsChoiceSheet::selectOnlyLivingPersons);
        addMenuAction(menu, key("OnlyDeadPersons"), "selectOnlyDeadPersons",
            &BookObjectsChoiceSheet::selectOnlyDeadPersons);
        menu->addSeparator();
        // Both entities call the same selectObjectsFromScope(); the label alone differs.
        addMenuAction(menu, QLatin1String(FirstTwinPrefix) + QLatin1String("SelectPersonsFromScope"),
            "selectObjectsFromScope", &BookObjectsChoiceSheet::selectObjectsFromScope);
    } else if (m_selectedEntityName == QLatin1String("Family")) {
        menu->addSeparator();
        addMenuAction(menu, key("OnlyMarriedPersonsFamilies"), "selectOnlyMarriedPersonsFamilies",
            &BookObjectsChoiceSheet::selectOnlyMarriedPersonsFamilies);
        addMenuAction(menu, key("OnlyDivorcedPersonsFamilies"), "selectOnlyDivorcedPersonsFamilies",
            &BookObjectsChoiceSheet::selectOnlyDivorcedPersonsFamilies);
        menu->addSeparator();
        addMenuAction(menu, QLatin1String(FirstTwinPrefix) + QLatin1String("SelectFamiliesFromScope"),
            "selectObjectsFromScope", &BookObjectsChoiceSheet::selectObjectsFromScope);
    }
}

QList<BaseObject *>
BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::chosenObjectsOfSection() const
{
    BookBaseObjectsBasedReportGeneratorSection *section = objectsBasedReportGeneratorSection();
    // A section that is missing or no longer alive counts as having no chosen objects.
    return section && section->isAlive() ? section->orderedObjects() : QList<BaseObject *>();
}

void BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::saveChosenObjects(
    bool rename, const QString &name, const QList<BaseObject *> &objects)
{
    BookBaseObjectsBasedReportGeneratorSection *section = objectsBasedReportGeneratorSection();
    if (!section)
        return;
    // The lambda captures by reference, so it must run before this method returns. It sets the
    // name, when asked to, and then the objects, so both belong to one update.
    const auto write = [&] {
        if (rename)
            section->setName(name);
        section->replaceCurrentBaseObjectsWithBaseObjects(objects);
    };
    // Written into the section itself; the controller only tells the outline and the preview.
    if (BookController *controller = bookController())
        controller->updateItemFromConfigurationSheet(section, write);
    else
        write();
}

QString BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::dragFromAvailableType() const
{
    // Differs from the type of the chosen table, so a drop can tell in which table the drag began.
    return QStringLiteral(
        "BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheetDragFromAvailableType");
}

QString BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::dragFromSelectedType() const
{
    return QStringLiteral(
        "BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheetDragFromSelectedType");
}

bool BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet::acceptsObject(
    const BaseObject *object) const
{
    // Judged by the object's class against the report's entities, not by the pop-up: with "Person"
    // and "Family" offered, a family is accepted even while persons are shown. If the report
    // supports "Family" alone, a person is refused. A null object fails both casts and ends at
    // false.
    if (dynamic_cast<const Person *>(object))
        return m_entityNames.contains(QLatin1String("Person"));
    if (dynamic_cast<const Family *>(object))
        return m_entityNames.contains(QLatin1String("Family"));
    return false;
}
