/*
 * Lists the people at whom a person's ancestor or descendant lines end, grouped by generation, and
 * lets the user pick one. A recursive walk collects the ends by generation, and build() flattens
 * them into rows in which a heading has no person and a person row has no heading. The model, the
 * delegate and the selection checks address this one row list by row number, so the views must be
 * reloaded whenever it changes. A button or a double click hands the selected person to the
 * delegate and closes the widget.
 */
#include "app/FunctionPanes/Edit/History/FamilyLineEndsWidget.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/AquaSelectionItemDelegate.h"
#include "app/Controls/ValueTransformers/PersonGenderIcons.h"
#include "app/Controls/WidgetUsageStatistics.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// Walks one line after another, depth first, with the visited set shared by all lines.
void walk(Person *person, int generation, FamilyLineEndsWidget::Direction direction,
    QMap<int, QList<Person *>> &found, QSet<Person *> &visited)
{
    // The shared visited set stops loops and repeated work where lines meet. A person reachable by
    // two lines keeps the generation of the line walked first: met at 4 and later at 3, they stay
    // at 4.
    if (!person || visited.contains(person))
        return;
    visited.insert(person);
    // Records whether a relative exists, not whether the walk got further. Someone whose parents
    // were already visited through another line is therefore not taken for an end.
    bool walkedOn = false;
    if (direction == FamilyLineEndsWidget::Direction::Ancestors) {
        for (Family *family : person->familiesWithPersonAsChild()) {
            // Either parent may be missing. One known parent is enough for the line to go on, so
            // an end is a person with no known parent at all.
            for (Person *parent : {family->man(), family->woman()}) {
                if (parent) {
                    walkedOn = true;
                    walk(parent, generation + 1, direction, found, visited);
                }
            }
        }
    } else {
        for (Family *family : person->familiesWithPersonAsParent()) {
            for (Person *child : family->allChildsInFamily()) {
                walkedOn = true;
                walk(child, generation + 1, direction, found, visited);
            }
        }
    }
    if (!walkedOn) {
        // Creates the generation's list on first use, so generations without an end do not appear
        // in the map.
        QList<Person *> &persons = found[generation];
        if (!persons.contains(person))
            persons.append(person);
    }
}

// Person rows show the name with its gender sign and birth date; headings are bold and grey.
class LineEndsItemDelegate : public AquaSelectionItemDelegate
{
public:
    LineEndsItemDelegate(FamilyLineEndsWidget *widget, QObject *parent)
        : AquaSelectionItemDelegate(parent)
        , m_widget(widget)
    {
    }

    // Draws from the widget's row list instead of the index's data, and so relies on view rows and
    // m_rows having the same order. A row outside the list is left unpainted.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        if (!m_widget || row < 0 || row >= m_widget->rows().size())
            return;
        const FamilyLineEndsWidget::Row &entry = m_widget->rows().at(row);
        const QRectF rect = QRectF(option.rect).adjusted(4, 0, -4, 0);
        // The view uses one painter for many cells, so the heading's bold font and grey pen must
        // not carry over to the next.
        painter->save();
        if (!entry.person) {
            QFont font = option.font;
            font.setBold(true);
            painter->setFont(font);
            painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
            painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, entry.heading);
        } else {
            PersonGenderIcons::fullNameWithGenderIconAndIncludeBirthDate(entry.person, true)
                .drawInRect(painter, rect, option.font, option.palette.color(QPalette::Text));
        }
        painter->restore();
    }

private:
    FamilyLineEndsWidget *m_widget;
};

} // namespace

// Builds the table and button first and loads the rows last, since build() reloads the model and
// table through the members set here.
FamilyLineEndsWidget::FamilyLineEndsWidget(Person *person, Direction direction, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_person(person)
    , m_direction(direction)
{
    auto *content = new QWidget;
    content->resize(300, 300);

    auto *button = new QPushButton(content);
    button->setObjectName(QStringLiteral("selectPersonButton"));
    // The button starts at y 280, 4 below the table's end at 276, and leaves 8 free on both sides
    // of the 300 wide content.
    button->setGeometry(8, 300 - 20, 284, 20);
    button->setText(ApplicationTexts::mainTableText(QStringLiteral("_OldestAncestorsWidget_SelectPerson")));
    QFont small = button->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    button->setFont(small);
    connect(button, &QPushButton::clicked, this, [this] { selectPerson(); });
    m_selectPersonButton = button;

    // y grows downward here: the list above, the button along the bottom.
    auto *table = new AquaSelectionInfoTableView(content);
    table->setObjectName(QStringLiteral("tableView"));
    table->setGeometry(0, 0, 300, 276);
    table->setFrameShape(QFrame::StyledPanel);
    table->setFocusPolicy(Qt::StrongFocus);
    table->setAttribute(Qt::WA_MacShowFocusRect, false);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    m_model = new TableViewDataSourceModel(
        this, {{.identifier = QStringLiteral("main"), .title = QString()}}, this);
    table->setModel(m_model);
    // The table is made the parent because setItemDelegate() does not take ownership.
    table->setItemDelegate(new LineEndsItemDelegate(this, table));
    table->setDoubleAction(this, [this] { selectPerson(); });
    // Must follow setModel(), which replaces the table's selection model.
    connect(
        table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButton(); });
    m_tableView = table;

    setContentView(content);
    updateButton();
    build();
}

// Numbers generations from the start person as 0. A person with no relatives in the given
// direction is their own line end at 0, and a null person gives an empty map.
QMap<int, QList<Person *>> FamilyLineEndsWidget::lineEndsByGeneration(Person *person, Direction direction)
{
    QMap<int, QList<Person *>> found;
    QSet<Person *> visited;
    walk(person, 0, direction, found, visited);
    return found;
}

// Rebuilds the row list from scratch. If ends lie in generations 3 and 5, the rows are the heading
// for 3, its people by name, the heading for 5 and its people.
void FamilyLineEndsWidget::build()
{
    m_rows.clear();
    if (m_person && m_person->isAlive()) {
        const QString generationText = L("CoreCommon", "_Common_Generation");
        // QMap keeps the generations in numeric order, so 10 follows 9.
        const QMap<int, QList<Person *>> found = lineEndsByGeneration(m_person, m_direction);
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            m_rows.append({QStringLiteral("%1 %2").arg(generationText).arg(it.key()), nullptr});
            QList<Person *> persons = it.value();
            // Names are fetched once per person, as the sort asks for them in many comparisons.
            QHash<Person *, QString> names;
            for (Person *person : persons)
                names.insert(person, person->fullName());
            // A stable sort leaves people with equal names in the order in which the walk found
            // them.
            std::stable_sort(persons.begin(), persons.end(), [&names](Person *a, Person *b) {
                return names.value(a).localeAwareCompare(names.value(b)) < 0;
            });
            for (Person *person : persons)
                m_rows.append({QString(), person});
        }
    }
    if (m_model)
        m_model->reloadData();
    if (m_tableView)
        m_tableView->reloadData();
    // Called directly, because the selected row may now be gone or be a heading.
    updateButton();
}

QVariant FamilyLineEndsWidget::tableViewObjectValue(const QString &, int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    const Row &entry = m_rows.at(row);
    // The plain text of what the delegate paints, so both must choose between person and heading
    // in the same way.
    return entry.person
        ? PersonGenderIcons::fullNameWithGenderIconAndIncludeBirthDate(entry.person, true).string()
        : entry.heading;
}

// Keeps headings from being selected; updateButton() uses the same test to enable the button.
bool FamilyLineEndsWidget::tableViewShouldSelectRow(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).person;
}

void FamilyLineEndsWidget::selectPerson()
{
    if (!m_tableView || !m_tableView->selectionModel())
        return;
    const QModelIndexList selected = m_tableView->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    // A double click comes here without passing the button's enabled state, so the row is checked
    // again. The person is tested too, as they may have changed since the rows were built.
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).person || !m_rows.at(row).person->isAlive())
        return;
    tellDelegateOfPerson(m_rows.at(row).person);
    close();
}

void FamilyLineEndsWidget::updateButton()
{
    bool onPerson = false;
    if (m_tableView && m_tableView->selectionModel()) {
        const QModelIndexList selected = m_tableView->selectionModel()->selectedRows();
        // An empty selection must be ruled out before first() is called.
        onPerson = !selected.isEmpty() && tableViewShouldSelectRow(selected.first().row());
    }
    if (m_selectPersonButton)
        m_selectPersonButton->setEnabled(onPerson);
}

void FamilyLineEndsWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    // Counted on opening, so a widget that is created but not opened does not count as used.
    WidgetUsageStatistics::countUseOf(this);
}
