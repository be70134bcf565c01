/*
 * Lays out two persons in a grid with one pair of radio buttons per part, and merges them with the
 * choices made. Each click goes straight into m_merge, so merge() never reads the buttons back.
 * The results to update, the target and the action have to be set before merge() runs, because it
 * updates the results, tells the target and then closes the sheet.
 */
#include "app/FunctionPanes/Edit/Merge/PersonMergeSheet.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/FunctionPanes/Edit/PersonContext/PersonContextWidget.h"
#include "app/MainWindow/SheetBottomBar.h"

#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString text(const char *key)
{
    return L("Localizable", key);
}

// The gender comes as a number written as text, so "1" is shown as the female label and "2" as the
// one for unknown gender. Other parts are shown as they are.
QString shownValue(const Person *person, PersonMerge::Part part)
{
    const QString value = PersonMerge::valueOf(person, part);
    if (part != PersonMerge::Part::Gender)
        return value;
    switch (value.toInt()) {
    case 0:
        return L("CoreCommon", "_Common_Male");
    case 1:
        return L("CoreCommon", "_Common_Female");
    default:
        return L("CoreCommon", "_Common_UnknownGender");
    }
}

// The three counts fill the localized text in this order: events, facts, families.
QString summaryOf(const Person *person)
{
    return LF("Localizable", "_PersonMergeSheet_Summary", int(person->events().size()),
        int(person->facts().size()), int(person->familiesWithPerson().size()));
}

// Gives each button its own key in m_choiceButtons: part 3 has 6 for side 1 and 7 for side 2, and
// part 4 goes on with 8. This holds only for sides 1 and 2, as side 3 would run into the next
// part.
int keyOf(PersonMerge::Part part, int side)
{
    return int(part) * 2 + side - 1;
}
} // namespace

// m_merge exists before init() because the content view asks it for the preset choices. The
// persons are not owned.
PersonMergeSheet::PersonMergeSheet(Person *person1, Person *person2, QObject *parent)
    : BaseSheet(parent)
    , m_person1(person1)
    , m_person2(person2)
    , m_merge(std::make_unique<PersonMerge>(person1, person2))
{
    init();
}

PersonMergeSheet::~PersonMergeSheet() = default;

QString PersonMergeSheet::titleForHeader() const
{
    return text("_PersonMergeSheet_Title");
}

QWidget *PersonMergeSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 12, 16, 8);
    auto *informative = new QLabel(text("_PersonMergeSheet_Informative"), view);
    informative->setWordWrap(true);
    layout->addWidget(informative);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    m_person1Button = new QPushButton(m_person1 ? m_person1->fullName() : QString(), view);
    m_person1Button->setObjectName(QStringLiteral("person1ContextButton"));
    m_person2Button = new QPushButton(m_person2 ? m_person2->fullName() : QString(), view);
    m_person2Button->setObjectName(QStringLiteral("person2ContextButton"));
    grid->addWidget(m_person1Button, 0, 1);
    grid->addWidget(m_person2Button, 0, 2);
    connect(m_person1Button, &QPushButton::clicked, this, &PersonMergeSheet::showPerson1Context);
    connect(m_person2Button, &QPushButton::clicked, this, &PersonMergeSheet::showPerson2Context);

    // Row 0 holds the two name buttons. The counter moves on only for parts that are shown, so
    // skipped ones leave no gap.
    int row = 1;
    for (PersonMerge::Part part : PersonMerge::parts()) {
        if (!m_person1 || !m_person2)
            break;
        const QString value1 = shownValue(m_person1, part);
        const QString value2 = shownValue(m_person2, part);
        // A part that neither person has is left out; if just one has it, the other side shows a
        // dash. Gender always gets its row.
        if (part != PersonMerge::Part::Gender && value1.isEmpty() && value2.isEmpty())
            continue;
        const QString key = QStringLiteral("_PersonMergeSheet_Part_") + PersonMerge::keyOfPart(part);
        grid->addWidget(new QLabel(L(QStringLiteral("Localizable"), key), view), row, 0, Qt::AlignRight);
        // Radio buttons with the same parent exclude each other by default. A group per part keeps
        // a choice in one row from clearing those in the others.
        auto *group = new QButtonGroup(view);
        for (int side = 1; side <= 2; ++side) {
            const QString &value = side == 1 ? value1 : value2;
            auto *button = new QRadioButton(value.isEmpty() ? QStringLiteral("—") : value, view);
            button->setObjectName(QStringLiteral("choice_%1_%2").arg(PersonMerge::keyOfPart(part)).arg(side));
            const PersonMerge::Side chosen = m_merge->choice(part);
            // Checks exactly one of the two: if Person2 is chosen, side 1 compares true with false
            // and stays off, while side 2 compares false with false and is on.
            button->setChecked((side == 1) == (chosen == PersonMerge::Side::Person1));
            // Where both say the same there is nothing to choose.
            button->setEnabled(m_merge->partsDiffer(part));
            group->addButton(button, side);
            grid->addWidget(button, row, side);
            m_choiceButtons.insert(keyOf(part, side), button);
        }
        // The group id is the side given to addButton(). idClicked comes from clicks and not from
        // setChecked(), so setting up the buttons changes no choice.
        connect(group, &QButtonGroup::idClicked, this, [this, part](int side) {
            m_merge->setChoice(part, side == 1 ? PersonMerge::Side::Person1 : PersonMerge::Side::Person2);
        });
        ++row;
    }
    if (m_person1 && m_person2) {
        grid->addWidget(new QLabel(text("_PersonMergeSheet_KeptOfBoth"), view), row, 0, Qt::AlignRight);
        grid->addWidget(new QLabel(summaryOf(m_person1), view), row, 1);
        grid->addWidget(new QLabel(summaryOf(m_person2), view), row, 2);
    }
    layout->addLayout(grid);
    layout->addStretch();

    auto *bar = new SheetBottomBar;
    setBottomBarContentView(bar);
    QPushButton *cancel = bar->addButton(L("CoreCommon", "_Common_CancelButton"), "cancelButton", true);
    QPushButton *mergeButton = bar->addButton(text("_PersonMergeSheet_MergeButton"), "mergeButton", true);
    mergeButton->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(mergeButton, &QPushButton::clicked, this, &PersonMergeSheet::merge);
    // The height follows the rows shown: five parts leave row at 6, which gives 60 + 6 * 34 = 264.
    view->resize(600, 60 + row * 34);
    return view;
}

// Null for a part that was left out, and once the widgets are gone.
QRadioButton *PersonMergeSheet::choiceButton(PersonMerge::Part part, int side) const
{
    return m_choiceButtons.value(keyOf(part, side));
}

// The results go in before the merge so that it can update them, and are stored back before the
// action, since the target reads them from this sheet. Closing comes last because an open sheet
// holds itself and may go once it is closed.
void PersonMergeSheet::merge()
{
    m_merge->setPersonDuplicateSearchResultsToUpdate(m_results);
    m_merge->merge();
    m_results = m_merge->personDuplicateSearchResultsToUpdate();
    if (m_target && m_action)
        m_action(this);
    close();
}

void PersonMergeSheet::showPerson1Context()
{
    showContextForPerson(m_person1, m_person1Button);
}

void PersonMergeSheet::showPerson2Context()
{
    showContextForPerson(m_person2, m_person2Button);
}

void PersonMergeSheet::showContextForPerson(Person *person, QWidget *view)
{
    if (!person || !person->isAlive() || !view)
        return;
    auto *widget = new PersonContextWidget(person);
    widget->showAttachedToView(view, QSizeF(), BaseFloatingWidget::MinYEdge);
}
