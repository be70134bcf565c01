/*
 * Builds a column for each name in entityNames(), made of a search field, a scope bar, a sort bar
 * and a list, where the bars work on the list's controller and keep their settings through one
 * adapter per column. The adapter puts a prefix before each key, so the columns can use the same
 * setting names without clashing. The lists report to the sheet as their delegate: a
 * double-clicked object is posted as a notification and the sheet closes. Lookups by entity name
 * rely on the view lists being filled in the order of entityNames().
 */
#include "app/Lists/SectionedObjectListsSheet.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Lists/ListsPreferenceKeys.h"
#include "app/Lists/SectionedListScopeSelectionView.h"
#include "app/Lists/SectionedListSearchView.h"
#include "app/Lists/SectionedListSortAndSectioningView.h"
#include "app/Lists/SectionedListView.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The settings of one list: its keys under the sheet's name and the entity's.
class SectionedObjectListsSheet_Preferences : public KeyValueCoding
{
public:
    // For "Person" the prefix is "SectionedObjectListsSheet_Person_", so a key "x" is stored as
    // "SectionedObjectListsSheet_Person_x". Changing the prefix orphans the settings already
    // stored.
    explicit SectionedObjectListsSheet_Preferences(const QString &entityName)
        : m_prefix(QStringLiteral("SectionedObjectListsSheet_") + entityName + QLatin1Char('_'))
    {
    }
    // A setting that was never stored comes back as an invalid QVariant, except for the scope key,
    // which has a default.
    QVariant valueForKey(const QString &key) const override
    {
        const QVariant value = UserDefaults::standardUserDefaults()->valueForKey(m_prefix + key);
        // Until the user chooses a scope the lists show every object: the first scope by name
        // narrows them to bookmarked ones, which makes a new tree's lists look empty.
        if (!value.isValid()
            && key == QLatin1String(ListsKeys::scopesScopeUniqueIDSelectionKeyForPreferences))
            return QString::fromLatin1(ListsKeys::scopesNoScopeSelectedValueForPreferences);
        return value;
    }
    // Uses the same prefix as the read. Once a valid scope is stored here, the default in
    // valueForKey() no longer applies.
    void setValueForKey(const QVariant &value, const QString &key) override
    {
        UserDefaults::standardUserDefaults()->setValueForKey(value, m_prefix + key);
    }

private:
    QString m_prefix;
};
} // namespace

SectionedObjectListsSheet::SectionedObjectListsSheet(ManagedObjectContext *context, QObject *parent)
    : BaseSheet(parent)
    , m_context(context)
{
    // Runs in this constructor's body, where virtual calls already reach this class's overrides;
    // from the BaseSheet constructor they would not.
    init();
}

SectionedObjectListsSheet::~SectionedObjectListsSheet()
{
    // Covers a sheet destroyed without being closed. After a normal close it only clears the same
    // delegates once more.
    sheetWillClose();
}

// The order counts twice: it is the order of the columns and the index into m_lists and
// m_searchViews.
QStringList SectionedObjectListsSheet::entityNames()
{
    return {QStringLiteral("Person"), QStringLiteral("Family"), QStringLiteral("Place"),
        QStringLiteral("Source")};
}

QString SectionedObjectListsSheet::titleForHeader() const
{
    return ApplicationTexts::mainTableText(QStringLiteral("_SectionedObjectListsSheet_HeaderTitle"));
}

QWidget *SectionedObjectListsSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    // The sheet takes its first size from its content; it is fitted to its window when it opens.
    view->resize(preferredSize.width(), preferredSize.height() - BaseSheet::headerHeight - 44);
    auto *row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    // The white columns leave this one-point gap unfilled, so the background shows between them as
    // a thin divider.
    row->setSpacing(1);
    for (const QString &entity : entityNames()) {
        auto *column = new QWidget(view);
        column->setAutoFillBackground(true);
        column->setPalette(QPalette(Qt::white));
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The raw pointer taken next stays valid while the vector grows, because growth moves the
        // unique_ptrs and not the adapters they own.
        m_preferences.push_back(std::make_unique<SectionedObjectListsSheet_Preferences>(entity));
        KeyValueCoding *preferences = m_preferences.back().get();
        // The empty informations make the list use those of its cell class. create() answers null
        // for an entity without a cell class, and the result is used unchecked, so each name in
        // entityNames() needs one.
        SectionedListView *list = SectionedListView::create({}, entity, m_context, column);
        list->setObjectName(entity + QStringLiteral("List"));
        list->setSectionedListViewDelegate(this);
        auto *search = new SectionedListSearchView(
            preferences, list->sectionedListController()->searchOptions(), m_context, column);
        search->setFixedHeight(28);
        auto *bar =
            new SectionedListSortAndSectioningView(preferences, list->sectionedListController(), column);
        bar->setFixedHeight(24);
        auto *scopes =
            new SectionedListScopeSelectionView(preferences, list->sectionedListController(), column);
        scopes->setFixedHeight(SectionedListScopeSelectionView::preferredHeight);
        layout->addWidget(search);
        layout->addWidget(scopes);
        layout->addWidget(bar);
        // Only the list has a stretch factor: the bars keep their fixed heights and the list takes
        // the rest of the column.
        layout->addWidget(list, 1);
        row->addWidget(column, 1);
        m_lists.append(list);
        m_searchViews.append(search);
        m_bars.append(bar);
    }
    auto *bottom = new QWidget;
    // The same 44 is subtracted from the content height above, so header, content and this bar add
    // up to the preferred height of 620. Change both together.
    bottom->resize(view->width(), 44);
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(12, 8, 12, 8);
    buttons->addStretch(1);
    auto *close = new QPushButton(L("CoreCommon", "_Common_CloseButton"), bottom);
    close->setObjectName(QStringLiteral("closeButton"));
    // In a dialog an auto-default button can be pressed by Return, which the lists use to open the
    // selected object.
    close->setDefault(false);
    close->setAutoDefault(false);
    // The local button hides the method of the same name, hence the explicit this->.
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    buttons->addWidget(close);
    setBottomBarContentView(bottom);
    return view;
}

// "Place" has index 2 and gives m_lists[2]. The answer is null for an unknown name, before the
// content view is built and after the list is destroyed.
SectionedListView *SectionedObjectListsSheet::listForEntityName(const QString &entityName) const
{
    const qsizetype index = entityNames().indexOf(entityName);
    return index >= 0 && index < m_lists.size() ? m_lists[index].data() : nullptr;
}

SectionedListSearchView *SectionedObjectListsSheet::searchViewForEntityName(const QString &entityName) const
{
    const qsizetype index = entityNames().indexOf(entityName);
    return index >= 0 && index < m_searchViews.size() ? m_searchViews[index].data() : nullptr;
}

void SectionedObjectListsSheet::sectionedListViewDidDoubleClickObject(
    SectionedListView *, KeyValueCoding *object)
{
    // Section rows are reported here too. Whatever is not a ManagedObject is ignored and leaves
    // the sheet open.
    auto *managed = dynamic_cast<ManagedObject *>(object);
    if (!managed)
        return;
    QVariantMap request;
    request.insert(QLatin1String(MainWindowKeys::ShowEditForObjectObjectKey), kvcVariant(managed));
    NotificationCenter::defaultCenter()->post(
        QLatin1String(MainWindowKeys::ShowEditForObjectNotificationName), request);
    close();
}

void SectionedObjectListsSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    // Never wider or higher than the window it opens on.
    if (QWidget *window = windowForSheet(); window && sheet()) {
        // Leaves 40 points of the window free in each direction. The minimum is applied last and
        // so wins: a 1000 x 600 window gives 960 x 560, while one 600 wide gives the minimum width
        // of 640.
        const QSize room = window->size() - QSize(40, 40);
        sheet()->resize(preferredSize.boundedTo(room).expandedTo(minSheetSize()));
    }
}

void SectionedObjectListsSheet::sheetWillClose()
{
    // The bars and lists keep no link to the sheet once it goes.
    for (const QPointer<SectionedListView> &list : std::as_const(m_lists)) {
        // The guarded pointer reads null for a list that was already destroyed with its widgets.
        if (list)
            list->setSectionedListViewDelegate(nullptr);
    }
}

KW_REGISTER_CLASS(SectionedObjectListsSheet, BaseSheet, ManagedObjectContext *)
