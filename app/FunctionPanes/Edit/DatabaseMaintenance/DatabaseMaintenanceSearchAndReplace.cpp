/*
 * Builds the sheet that looks for a text in one kind of record and replaces it in the rows left
 * checked. A change to a menu or the search field leads to searchValueChanged(), which passes the
 * settings to m_search, takes the matches into m_matched and checks them all in m_checked. The
 * table holds no copy of its own here: its model asks this object for each cell, and those two
 * members answer. The Replace button goes through a question to replaceNow(), which hands the
 * checked records to the same m_search. That object exists only from nibDidLoad() on, so searches
 * before then do nothing.
 */
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceSearchAndReplace.h"

#include "app/Controls/AquaSelectionInfoTableView.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(DatabaseMaintenanceSearchAndReplace, BaseSheet, ManagedObjectContext *)

namespace {

// Names of kinds and properties come from the CoreObjectDescriptions table, while the sheet's own
// labels go through text().
QString objectText(const char *key)
{
    return L("CoreObjectDescriptions", key);
}

// One entry of the property menu: the key of its title, not yet translated, and the attributes
// searched together when it is chosen. The title is a bare pointer, so it must point to text that
// lasts, such as a string literal.
struct PropertyItem
{
    const char *titleKey;
    QStringList keys;
};

// The kinds of record and their searchable properties; the name item covers the five name parts.
const QList<QPair<QString, const char *>> &entities()
{
    // Built on the first call and kept. The order is the menu's order, and the first entry is the
    // kind the sheet opens on. The first part of each pair is the entity name given to the search
    // and compared in propertiesOf(), so a kind added here needs a branch there or its property
    // menu stays empty.
    static const QList<QPair<QString, const char *>> list = {
        {QStringLiteral("Person"), "_ObjectType_Person"},
        {QStringLiteral("Event"), "_ObjectType_Event"},
        {QStringLiteral("Place"), "_ObjectType_Place"},
        {QStringLiteral("Note"), "_ObjectType_Note"},
        {QStringLiteral("Source"), "_ObjectType_Source"},
    };
    return list;
}

// The order of each list is the order of the menu, and its first item is the one selected when the
// kind changes.
QList<PropertyItem> propertiesOf(const QString &entity)
{
    // Wraps a single attribute: one("_ObjectProperty_Event_date", "date") gives an item whose keys
    // are just {"date"}.
    auto one = [](const char *title, const char *key) {
        return PropertyItem {title, {QLatin1String(key)}};
    };
    // The first item carries five keys, so choosing it sends all five name parts to the search at
    // once; the items after it offer the same parts one by one.
    if (entity == QLatin1String("Person"))
        return {{"_ObjectProperty_Person_cached_fullName",
                    {QStringLiteral("firstName"), QStringLiteral("lastName"), QStringLiteral("nameMiddle"),
                        QStringLiteral("namePrefix"), QStringLiteral("nameSuffix")}},
            one("_ObjectProperty_Person_firstName", "firstName"),
            one("_ObjectProperty_Person_lastName", "lastName"),
            one("_ObjectProperty_Person_nameMiddle", "nameMiddle"),
            one("_ObjectProperty_Person_namePrefix", "namePrefix"),
            one("_ObjectProperty_Person_nameSuffix", "nameSuffix")};
    // Title key and attribute key need not agree: the description entry reads userDescription.
    if (entity == QLatin1String("Event"))
        return {one("_ObjectProperty_Event_date", "date"),
            one("_ObjectProperty_Event_description", "userDescription"),
            one("_ObjectProperty_Event_agency", "agency"), one("_ObjectProperty_Event_address", "address"),
            one("_ObjectProperty_Event_cause", "cause")};
    if (entity == QLatin1String("Place"))
        return {one("_ObjectProperty_Place_place", "place"), one("_ObjectProperty_Place_county", "county"),
            one("_ObjectProperty_Place_state", "state"), one("_ObjectProperty_Place_country", "country")};
    if (entity == QLatin1String("Note"))
        return {one("_ObjectProperty_Note_text", "text")};
    if (entity == QLatin1String("Source"))
        return {one("_ObjectProperty_Source_title", "title"),
            one("_ObjectProperty_Source_abbreviation", "abbreviation"),
            one("_ObjectProperty_Source_agency", "agency"), one("_ObjectProperty_Source_author", "author"),
            one("_ObjectProperty_Source_date", "date"), one("_ObjectProperty_Source_place", "place"),
            one("_ObjectProperty_Source_referenceNumber", "referenceNumber"),
            one("_ObjectProperty_Source_referenceType", "referenceType"),
            one("_ObjectProperty_Source_publication", "publication"),
            one("_ObjectProperty_Source_text", "text")};
    // An unknown kind has no properties: the menu is then empty and the search gets an empty list
    // of keys.
    return {};
}

} // namespace

DatabaseMaintenanceSearchAndReplace::DatabaseMaintenanceSearchAndReplace(
    ManagedObjectContext *context, QObject *parent)
    : DatabaseMaintenanceBaseDialog(context, parent)
{
    // Called from this constructor's body, where virtual calls already reach the overrides of this
    // class; during the base constructor they would not.
    init();
}

DatabaseMaintenanceSearchAndReplace::~DatabaseMaintenanceSearchAndReplace()
{
    // The table's rows read the lists below: it goes first.
    if (m_tableView)
        m_tableView->setModel(nullptr);
}

QString DatabaseMaintenanceSearchAndReplace::titleForHeader() const
{
    return text("_DatabaseMaintenanceSearchAndReplace_HeaderTitle");
}

// Builds the controls and connects them, but leaves the kind and property menus empty;
// nibDidLoad() fills those once the search object exists.
QWidget *DatabaseMaintenanceSearchAndReplace::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 12, 12, 8);
    auto *grid = new QGridLayout;
    m_objectPopUp = new QComboBox(view);
    m_objectPopUp->setObjectName(QStringLiteral("objectPopUpButton"));
    m_propertiesPopUp = new QComboBox(view);
    m_propertiesPopUp->setObjectName(QStringLiteral("propertiesPopUpButton"));
    m_compareModePopUp = new QComboBox(view);
    m_compareModePopUp->setObjectName(QStringLiteral("compareModePopUpButton"));
    // Each entry carries its mode as item data, which searchValueChanged() reads back, so texts
    // and order can change without touching the search. The first entry added becomes the current
    // one, here Contains. The signals are connected further down, so filling the menu starts no
    // search.
    m_compareModePopUp->addItem(
        text("_DatabaseMaintenanceSearchAndReplace_Contains"), MaintenanceSearchAndReplace::Contains);
    m_compareModePopUp->addItem(
        text("_DatabaseMaintenanceSearchAndReplace_BeginsWith"), MaintenanceSearchAndReplace::BeginsWith);
    m_compareModePopUp->addItem(
        text("_DatabaseMaintenanceSearchAndReplace_EndsWith"), MaintenanceSearchAndReplace::EndsWith);
    m_compareModePopUp->addItem(
        text("_DatabaseMaintenanceSearchAndReplace_WholeValue"), MaintenanceSearchAndReplace::WholeValue);
    m_matchModePopUp = new QComboBox(view);
    m_matchModePopUp->setObjectName(QStringLiteral("matchModePopUpButton"));
    // Ignoring case is the default, being the first entry.
    m_matchModePopUp->addItem(
        text("_DatabaseMaintenanceSearchAndReplace_IgnoreCase"), MaintenanceSearchAndReplace::IgnoreCase);
    m_matchModePopUp->addItem(
        text("_DatabaseMaintenanceSearchAndReplace_MatchCase"), MaintenanceSearchAndReplace::MatchCase);
    m_searchField = new QLineEdit(view);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setClearButtonEnabled(true);
    m_replaceField = new QLineEdit(view);
    m_replaceField->setObjectName(QStringLiteral("replaceStringField"));
    // Places a label in column 0, its field in column 1 and, if given, a second control in column
    // 2. The buddy ties the label to the field, so a shortcut in the label's text moves the focus
    // there.
    auto addRow = [&](int row, const char *labelKey, QWidget *first, QWidget *second) {
        auto *label = new QLabel(text(labelKey), view);
        label->setBuddy(first);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(first, row, 1);
        if (second)
            grid->addWidget(second, row, 2);
    };
    // In reading order, which is also the order Tab walks.
    addRow(0, "_DatabaseMaintenanceSearchAndReplace_ObjectLabel", m_objectPopUp, m_propertiesPopUp);
    addRow(1, "_DatabaseMaintenanceSearchAndReplace_SearchLabel", m_searchField, m_compareModePopUp);
    // The search row has a third control, which addRow() does not handle, so it goes into column 3
    // by hand.
    grid->addWidget(m_matchModePopUp, 1, 3);
    addRow(2, "_DatabaseMaintenanceSearchAndReplace_ReplaceLabel", m_replaceField, nullptr);
    // Extra width goes to the column with the text fields, not to the menus.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    // These identifiers are what textForRow(), tableViewObjectValue(), tableViewSetObjectValue()
    // and tableViewIsCellEditable() compare against; renaming one here means renaming it there
    // too.
    m_model = new TableViewDataSourceModel(this,
        {{QStringLiteral("checked"), QString(), TableViewDataSourceModel::ColumnKind::Check},
            {QStringLiteral("objectDescription"), text("_DatabaseMaintenanceSearchAndReplace_ObjectColumn")},
            {QStringLiteral("values"), text("_DatabaseMaintenanceSearchAndReplace_ValuesColumn")}},
        this);
    m_tableView = new AquaSelectionInfoTableView(view);
    m_tableView->setObjectName(QStringLiteral("searchResultsTableView"));
    m_tableView->setModel(m_model);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The values column takes the width left over, so only the first two get a fixed one below.
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setColumnWidth(0, 28);
    m_tableView->setColumnWidth(1, 260);
    layout->addWidget(m_tableView, 1);

    QPushButton *cancel = addBottomBarButton(L("CoreCommon", "_Common_CancelButton"), "cancelButton", true);
    m_replaceButton =
        addBottomBarButton(text("_DatabaseMaintenanceSearchAndReplace_ReplaceButton"), "replaceButton", true);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(m_replaceButton, &QPushButton::clicked, this, &DatabaseMaintenanceSearchAndReplace::replace);
    // The kind menu passes itself as the sender, which is how searchValueChanged() knows to refill
    // the property menu.
    connect(
        m_objectPopUp, &QComboBox::currentIndexChanged, this, [this] { searchValueChanged(m_objectPopUp); });
    // The popup is captured by value, because the loop variable is gone by the time the signal
    // fires.
    for (QComboBox *popup : {m_propertiesPopUp, m_compareModePopUp, m_matchModePopUp})
        connect(popup, &QComboBox::currentIndexChanged, this, [this, popup] { searchValueChanged(popup); });
    // The search runs again at every change of the text, without waiting for Return. The replace
    // field is not connected, since its text has no effect on the matches.
    connect(m_searchField, &QLineEdit::textChanged, this, [this] { searchValueChanged(m_searchField); });
    view->resize(700, 460);
    return view;
}

void DatabaseMaintenanceSearchAndReplace::nibDidLoad()
{
    // Must come before the searchValueChanged() call below, which returns at once without a search
    // object.
    m_search = std::make_unique<MaintenanceSearchAndReplace>(context());
    {
        // The first item added to an empty combo box becomes current and would signal a change;
        // blocked, the first search runs just once, below.
        const QSignalBlocker block(m_objectPopUp);
        for (const auto &entity : entities())
            m_objectPopUp->addItem(objectText(entity.second), entity.first);
        m_objectPopUp->setCurrentIndex(0);
    }
    m_tableView->setEmptyListInformativeString(text("_DatabaseMaintenanceSearchAndReplace_NoMatches"));
    // Passing the kind menu as the sender also fills the property menu for the first kind.
    searchValueChanged(m_objectPopUp);
    DatabaseMaintenanceBaseDialog::nibDidLoad();
}

void DatabaseMaintenanceSearchAndReplace::sheetDidAppear()
{
    DatabaseMaintenanceBaseDialog::sheetDidAppear();
    m_searchField->setFocus();
}

void DatabaseMaintenanceSearchAndReplace::fillPropertiesMenu()
{
    // Clearing and refilling would signal changes and start searches on a half-filled menu. The
    // caller searches once the menu is complete.
    const QSignalBlocker block(m_propertiesPopUp);
    m_propertiesPopUp->clear();
    for (const PropertyItem &item : propertiesOf(m_objectPopUp->currentData().toString()))
        m_propertiesPopUp->addItem(objectText(item.titleKey), item.keys);
    // An index of -1 means no selection, for a kind without properties.
    m_propertiesPopUp->setCurrentIndex(m_propertiesPopUp->count() > 0 ? 0 : -1);
}

// Runs the search anew from the present state of all controls; the sender only decides whether the
// property menu is refilled first.
void DatabaseMaintenanceSearchAndReplace::searchValueChanged(QObject *sender)
{
    if (!m_search)
        return;
    // A new kind starts on its first property; a new property keeps the kind.
    if (sender == m_objectPopUp)
        fillPropertiesMenu();
    // All five settings are passed each time, whichever control changed, and must be in place
    // before matchedObjects() is asked. The keys are read after the refill above, so they belong
    // to the new kind.
    m_search->setEntityName(m_objectPopUp->currentData().toString());
    m_search->setEntityProperties(m_propertiesPopUp->currentData().toStringList());
    m_search->setMatchString(m_searchField->text());
    m_search->setCompareMode(m_compareModePopUp->currentData().toInt());
    m_search->setMatchMode(m_matchModePopUp->currentData().toInt());
    m_matched = m_search->matchedObjects();
    // Every search checks every match anew.
    m_checked = QSet<ManagedObject *>(m_matched.cbegin(), m_matched.cend());
    m_replaceButton->setEnabled(!m_matched.isEmpty());
    // Comes last, since the rows are read from m_matched and m_checked, and both must already hold
    // the new result.
    m_model->reloadData();
}

QString DatabaseMaintenanceSearchAndReplace::textForRow(int row, const QString &column) const
{
    // A row outside the list gives a null pointer here instead of an assertion. The list keeps
    // plain pointers from the last search, so a record deleted since then shows as empty text.
    ManagedObject *object = m_matched.value(row);
    if (!object || !object->isAlive())
        return QString();
    if (column == QLatin1String("checked"))
        return m_checked.contains(object) ? QStringLiteral("1") : QStringLiteral("0");
    // The record's own description comes first; an event or place without one falls back to its
    // location, and other kinds stay blank.
    if (column == QLatin1String("objectDescription")) {
        if (auto *base = dynamic_cast<BaseObject *>(object); base && !base->objectDescription().isEmpty())
            return base->objectDescription();
        if (auto *event = dynamic_cast<Event *>(object))
            return event->locationString();
        if (auto *place = dynamic_cast<Place *>(object))
            return place->locationString();
        return QString();
    }
    // Read from the record whenever it is asked for, so the column shows present values. Empty
    // ones are skipped: first name "Anna", last name "Berg" and no other part give "Anna, Berg",
    // with no stray commas.
    if (column == QLatin1String("values")) {
        QStringList values;
        for (const QString &key : m_search->entityProperties()) {
            const QString value = object->valueForKey(key).toString();
            if (!value.isEmpty())
                values.append(value);
        }
        return values.join(QStringLiteral(", "));
    }
    return QString();
}

QVariant DatabaseMaintenanceSearchAndReplace::tableViewObjectValue(const QString &column, int row) const
{
    // Answered before textForRow(), which would give the check state as the text "1" or "0"
    // instead of a bool.
    if (column == QLatin1String("checked"))
        return m_checked.contains(m_matched.value(row));
    return textForRow(row, column);
}

void DatabaseMaintenanceSearchAndReplace::tableViewSetObjectValue(
    const QVariant &value, const QString &column, int row)
{
    // Only the check column can be written. Unchecking takes the record out of m_checked but
    // leaves it in m_matched, so its row stays and can be checked again.
    ManagedObject *object = m_matched.value(row);
    if (!object || column != QLatin1String("checked"))
        return;
    if (value.toBool())
        m_checked.insert(object);
    else
        m_checked.remove(object);
}

// Changes nothing itself: replaceNow() is handed over as the step to run after the question, which
// names the number of checked records.
void DatabaseMaintenanceSearchAndReplace::replace()
{
    askBeforeRewriting(text("_DatabaseMaintenanceSearchAndReplace_AskMessage"),
        textWith("_DatabaseMaintenanceSearchAndReplace_AskInformative", {m_checked.size()}),
        text("_DatabaseMaintenanceSearchAndReplace_ReplaceButton"),
        DatabaseMaintenanceKeys::SuppressSearchAndReplaceAlertKey, [this] { replaceNow(); });
}

void DatabaseMaintenanceSearchAndReplace::replaceNow()
{
    if (!m_search)
        return;
    QPointer<DatabaseMaintenanceSearchAndReplace> self(this);
    // Fetched before close(), because the success message is shown on this window after the sheet
    // has gone.
    QWidget *window = windowForSheet();
    // Set only now, as the replacement text plays no part in finding matches.
    m_search->setReplaceString(m_replaceField->text());
    QList<ManagedObject *> checked;
    // In the list's order, so a failure names the same record every time.
    for (ManagedObject *object : std::as_const(m_matched)) {
        // Walks the matches and not the set, since a QSet has no dependable order.
        if (m_checked.contains(object))
            checked.append(object);
    }
    Message error;
    const int changed = m_search->replaceValuesInObjects(checked, &error);
    // A negative result means failure, with the reason in error; the sheet then stays open with
    // its list and settings. Zero or more is the number reported as changed.
    if (changed < 0) {
        tellRewriteFailed(sheet(), error);
        return;
    }
    close();
    tell(window, text("_DatabaseMaintenanceSearchAndReplace_SuccessHeadline"),
        textWith("_DatabaseMaintenanceSearchAndReplace_SuccessText", {changed}));
}
