#include "app/MainWindow/QuickAccessControllerEditBookmarksDialog.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/QuickAccessController.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/StringFolding.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
constexpr StringFolding::Options searchFolding =
    StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive;

} // namespace

QuickAccessControllerEditBookmarksDialog::QuickAccessControllerEditBookmarksDialog(
    ManagedObjectContext *context, const QString &entityName, QObject *parent)
    : BaseSheet(parent)
    , m_context(context)
    , m_entityName(entityName)
{
    init();
}

QString QuickAccessControllerEditBookmarksDialog::titleForHeader() const
{
    return ApplicationTexts::mainTableText(
        QStringLiteral("_QuickAccessControllerEditBookmarksDialog_HeaderTitle"));
}

QWidget *QuickAccessControllerEditBookmarksDialog::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *grid = new QGridLayout(view);
    m_searchField = new QLineEdit(view);
    m_searchField->setObjectName(QStringLiteral("availablePersonsSearchField"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setPlaceholderText(
        ApplicationTexts::mainTableText(QStringLiteral("_QuickAccessControllerEditBookmarksDialog_Search")));
    m_availableTableView = new QListWidget(view);
    m_availableTableView->setObjectName(QStringLiteral("availableTableView"));
    m_bookmarkedTableView = new QListWidget(view);
    m_bookmarkedTableView->setObjectName(QStringLiteral("bookmarkedTableView"));
    for (QListWidget *list : {m_availableTableView.data(), m_bookmarkedTableView.data()})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *addButton = new QPushButton(
        ApplicationTexts::mainTableText(QStringLiteral("_QuickAccessControllerEditBookmarksDialog_Add")),
        view);
    addButton->setObjectName(QStringLiteral("addButton"));
    auto *removeButton = new QPushButton(
        ApplicationTexts::mainTableText(QStringLiteral("_QuickAccessControllerEditBookmarksDialog_Remove")),
        view);
    removeButton->setObjectName(QStringLiteral("removeButton"));

    grid->addWidget(new QLabel(ApplicationTexts::mainTableText(
                                   QStringLiteral("_QuickAccessControllerEditBookmarksDialog_Available")),
                        view),
        0, 0);
    grid->addWidget(new QLabel(ApplicationTexts::mainTableText(
                                   QStringLiteral("_QuickAccessControllerEditBookmarksDialog_Bookmarked")),
                        view),
        0, 2);
    grid->addWidget(m_searchField, 1, 0);
    grid->addWidget(m_availableTableView, 2, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 1);
    grid->addWidget(m_bookmarkedTableView, 1, 2, 2, 1);

    connect(m_searchField, &QLineEdit::textChanged, this,
        &QuickAccessControllerEditBookmarksDialog::searchStringChanged);
    connect(addButton, &QPushButton::clicked, this, &QuickAccessControllerEditBookmarksDialog::add);
    connect(removeButton, &QPushButton::clicked, this, &QuickAccessControllerEditBookmarksDialog::remove);
    connect(m_availableTableView, &QListWidget::itemDoubleClicked, this,
        &QuickAccessControllerEditBookmarksDialog::add);
    connect(m_bookmarkedTableView, &QListWidget::itemDoubleClicked, this,
        &QuickAccessControllerEditBookmarksDialog::remove);
    reload();
    return view;
}

void QuickAccessControllerEditBookmarksDialog::reload()
{
    if (!m_availableTableView || !m_bookmarkedTableView)
        return;
    m_availableTableView->clear();
    m_bookmarkedTableView->clear();
    if (!m_context)
        return;
    QList<ManagedObject *> objects = m_context->objectsOfEntity(m_entityName);
    StringFolding::sortByCollation(objects, QuickAccessController::descriptionOf);
    const QString search = m_searchField ? m_searchField->text() : QString();
    const QString foldedSearch = StringFolding::fold(search, searchFolding);
    for (ManagedObject *object : objects) {
        auto *base = dynamic_cast<BaseObject *>(object);
        if (!base || !base->isAlive())
            continue;
        const QString description = base->objectDescription();
        QListWidget *list = base->isBookmarked() ? m_bookmarkedTableView : m_availableTableView;
        // Only the available list is filtered, so a bookmark never hides while searching.
        if (list == m_availableTableView && !foldedSearch.isEmpty()
            && !StringFolding::containsFolded(description, foldedSearch, searchFolding))
            continue;
        auto *item = new QListWidgetItem(description, list);
        item->setData(Qt::UserRole, object->objectIDString());
    }
}

QList<ManagedObject *> QuickAccessControllerEditBookmarksDialog::objectsOfList(
    QListWidget *list, bool selectedOnly) const
{
    QList<ManagedObject *> objects;
    if (!list || !m_context)
        return objects;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        if (selectedOnly && !item->isSelected())
            continue;
        ManagedObject *object = m_context->objectForID(item->data(Qt::UserRole).toString());
        if (object && object->isAlive())
            objects.append(object);
    }
    return objects;
}

QList<ManagedObject *> QuickAccessControllerEditBookmarksDialog::availableObjects() const
{
    return objectsOfList(m_availableTableView, false);
}

QList<ManagedObject *> QuickAccessControllerEditBookmarksDialog::bookmarkedObjects() const
{
    return objectsOfList(m_bookmarkedTableView, false);
}

void QuickAccessControllerEditBookmarksDialog::setBookmarkedOfSelection(QListWidget *list, bool bookmarked)
{
    const QList<ManagedObject *> selected = objectsOfList(list, true);
    if (selected.isEmpty())
        return;
    for (ManagedObject *object : selected)
        object->setValueForKey(bookmarked, QString::fromLatin1(QuickAccessKeys::IsBookmarkedKey));
    reload();
}

void QuickAccessControllerEditBookmarksDialog::add()
{
    setBookmarkedOfSelection(m_availableTableView, true);
}

void QuickAccessControllerEditBookmarksDialog::remove()
{
    setBookmarkedOfSelection(m_bookmarkedTableView, false);
}

void QuickAccessControllerEditBookmarksDialog::searchStringChanged()
{
    reload();
}
