/*
 * Fills the table of a floating popover with headings and person rows drawn from a person's
 * families, once on construction and again on each call of rebuildForPerson. The widget is also
 * the table's delegate: a chosen row arrives in selectedRow, which stores the relative first and
 * then commits, so whoever receives the commit can read selectedPerson. A person passed to
 * rebuildForPerson later does not replace personForScope, which stays the one given to the
 * constructor.
 */
#include "app/Lists/PersonScopeWidget.h"

#include "app/Controls/AquaSelectionTopicTableView.h"
#include "app/Controls/AquaSelectionTopicTableViewRows.h"
#include "app/Controls/WidgetUsageStatistics.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {
QList<Person *> childrenByBirth(const Family *family)
{
    QList<Person *> children = family->allChildsInFamily();
    // Children without a birth date come first, in the family's order, as an unknown value sorts lowest.
    std::stable_sort(children.begin(), children.end(), [](const Person *a, const Person *b) {
        const QDateTime left = a->birthDateAsDate();
        const QDateTime right = b->birthDateAsDate();
        // Two unknown dates must compare as equal, or the sort would lack a consistent order.
        // Births of 1902, unknown and 1899 come out as unknown, 1899, 1902.
        if (!left.isValid() || !right.isValid())
            return !left.isValid() && right.isValid();
        return left < right;
    });
    return children;
}
} // namespace

PersonScopeWidget::PersonScopeWidget(Person *person, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_personForScope(person)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("PersonScopeWidgetContent"));
    content->resize(280, 320);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new AquaSelectionTopicTableView(content);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setTopicTableViewDelegate(this);
    layout->addWidget(m_tableView);
    setContentView(content);
    rebuildForPerson(person);
}

PersonScopeWidget::~PersonScopeWidget()
{
    // The table may still exist here, and it must not call back into a delegate that is being
    // destroyed. It may also be gone already, hence the check.
    if (m_tableView)
        m_tableView->setTopicTableViewDelegate(nullptr);
}

void PersonScopeWidget::rebuildForPerson(Person *person)
{
    if (!m_tableView)
        return;
    AquaSelectionTopicTableView::Items items;
    auto group = [this, &items](const char *titleKey, const QList<Person *> &persons) {
        // A group without persons adds no heading either.
        if (persons.isEmpty())
            return;
        items.push_back(std::make_shared<AquaSelectionTopicTableView_TopicRow>(
            m_tableView, L(QStringLiteral("CoreCommon"), QLatin1String(titleKey))));
        for (Person *relative : persons)
            items.push_back(std::make_shared<AquaSelectionTopicTableView_PersonRow>(m_tableView, relative));
    };
    // For a null or deleted person the list stays empty, and setItems below then clears the table.
    if (person && person->isAlive()) {
        const QList<Family *> asChild = person->familiesWithPersonAsChild();
        const QList<Family *> asParent = person->familiesWithPersonAsParent();
        QList<Person *> parents;
        for (Family *family : asChild) {
            if (Person *man = family->man())
                parents.append(man);
            if (Person *woman = family->woman())
                parents.append(woman);
        }
        QList<Person *> partners;
        for (Family *family : asParent) {
            if (Person *partner = family->partnerForPerson(person))
                partners.append(partner);
        }
        QList<Person *> children;
        for (Family *family : asParent)
            children.append(childrenByBirth(family));
        QList<Person *> siblings;
        for (Family *family : asChild) {
            // Siblings are sorted within each family, not across families, and a child of two of
            // these families is listed twice.
            for (Person *child : childrenByBirth(family)) {
                if (child != person)
                    siblings.append(child);
            }
        }
        group("_Common_Parents", parents);
        group("_Common_Partners", partners);
        group("_Common_Children", children);
        group("_Common_BrothersAndSisters", siblings);
    }
    m_tableView->setItems(items);
}

bool PersonScopeWidget::shouldSelectRow(AquaSelectionTopicTableView_BaseRow *)
{
    return true;
}

void PersonScopeWidget::selectedRow(AquaSelectionTopicTableView_BaseRow *row)
{
    auto *personRow = dynamic_cast<AquaSelectionTopicTableView_PersonRow *>(row);
    // The first relative chosen wins: m_selectedPerson is not reset, so further clicks cannot
    // commit a second time. Rows that hold no person are ignored.
    if (!personRow || !personRow->person() || m_selectedPerson)
        return;
    m_selectedPerson = personRow->person();
    commit(this);
}

void PersonScopeWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}
