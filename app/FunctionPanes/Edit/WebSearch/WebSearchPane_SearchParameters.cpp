/*
 * Builds the search form, an engine chooser and seven text fields, and turns its content into a
 * request for the result view. The button and Return in a field both lead to searchNow(), which
 * takes the texts from searchDictionary(), lets the chosen engine make the address and form data
 * from them, and hands these to the pane's web view controller. What identifies an engine here is
 * its index in the pane's list of class names, carried as item data in the chooser and stored as
 * the setting. manuallyCreateContentView() must run first, since the other methods work on the
 * widgets it creates.
 */
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane_SearchParameters.h"

#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane.h"
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane_WebView.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

KW_REGISTER_SUBVIEW_CONTROLLER(WebSearchPane_SearchParameters)

namespace {
namespace K = SearchInformationKeys;
using F = BaseSearchEngine::Field;

// One line of the form. The grid cell is that of the label; the edit goes into the column after
// it, so an entry with column 2 fills columns 2 and 3.
struct FieldRow
{
    const char *key;
    const char *label;
    int row;
    int column;
    int field; // the engine's field, or -1 for the last name, which is always enabled
};
// Names on the left, dates and places on the right.
const FieldRow fieldRows[] = {
    {K::FirstName, "_WebSearchPane_FirstNameLabel", 1, 0, F::FirstNameField},
    {K::MiddleName, "_WebSearchPane_MiddleNameLabel", 2, 0, F::MiddleNameField},
    {K::LastName, "_WebSearchPane_LastNameLabel", 3, 0, -1},
    {K::BirthDate, "_WebSearchPane_BirthDateLabel", 1, 2, F::BirthDateField},
    {K::BirthPlace, "_WebSearchPane_BirthPlaceLabel", 2, 2, F::BirthPlaceField},
    {K::DeathDate, "_WebSearchPane_DeathDateLabel", 3, 2, F::DeathDateField},
    {K::DeathPlace, "_WebSearchPane_DeathPlaceLabel", 4, 2, F::DeathPlaceField},
};
} // namespace

WebSearchPane_SearchParameters::WebSearchPane_SearchParameters(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

WebSearchPane_SearchParameters::~WebSearchPane_SearchParameters() = default;

QString WebSearchPane_SearchParameters::subViewDisplayName() const
{
    return L(WebSearchKeys::TextTable, "_WebSearchPane_SearchParametersName");
}

QVariant WebSearchPane_SearchParameters::classDefaultValueForKey(const QString &key) const
{
    // Only the engine index has a default of its own; other keys are left to the base class.
    if (key == QLatin1String(selectedSearchEngineIndexKey))
        return defaultSearchEngineIndex;
    return BaseFunctionPaneContainerSubViewController::classDefaultValueForKey(key);
}

bool WebSearchPane_SearchParameters::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("searchParametersView"));
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(12, 10, 12, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    m_engines = new QComboBox(content);
    m_engines->setObjectName(QStringLiteral("searchEnginesPopUpButton"));
    const QStringList names = WebSearchPane::searchEngineClassNames();
    // A name that gives no engine is skipped, so a position in the chooser can differ from the
    // index in the list. If the name at index 2 were unknown, the engine at index 3 would sit at
    // position 2 but still carry 3 as its data.
    for (int index = 0; index < names.size(); ++index)
        if (const BaseSearchEngine *engine = BaseSearchEngine::engineNamed(names.at(index)))
            m_engines->addItem(engine->name(), index);
    grid->addWidget(
        new QLabel(L(WebSearchKeys::TextTable, "_WebSearchPane_SearchEngineLabel"), content), 0, 0);
    grid->addWidget(m_engines, 0, 1);

    // Qt's default tab order follows creation, so the order of the table also leads the keyboard
    // down the left column and then the right one.
    for (const FieldRow &row : fieldRows) {
        auto *label = new QLabel(L(WebSearchKeys::TextTable, row.label), content);
        auto *edit = new QLineEdit(content);
        edit->setObjectName(QString::fromLatin1(row.key) + QStringLiteral("Field"));
        label->setBuddy(edit);
        grid->addWidget(label, row.row, row.column);
        grid->addWidget(edit, row.row, row.column + 1);
        // Return in a field searches, as the button does.
        connect(edit, &QLineEdit::returnPressed, this, &WebSearchPane_SearchParameters::searchNow);
        m_fields.append({QString::fromLatin1(row.key), edit});
    }
    m_searchButton = new QPushButton(L(WebSearchKeys::TextTable, "_WebSearchPane_SearchButton"), content);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_searchButton->setDefault(true);
    // The left column holds only three fields, which leaves row 4 free for the button.
    grid->addWidget(m_searchButton, 4, 1, Qt::AlignLeft);
    connect(m_searchButton, &QPushButton::clicked, this, &WebSearchPane_SearchParameters::searchNow);
    // The two edit columns share spare width equally, and the empty row 5 takes spare height so
    // that the fields stay at the top.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);
    setContentView(content);

    // The stored number is looked up among the item data, not used as a position. An unknown
    // number makes findData() return -1, and the default engine is chosen instead.
    const int stored = valueForKey(QString::fromLatin1(selectedSearchEngineIndexKey)).toInt();
    const int at = m_engines->findData(stored);
    m_engines->setCurrentIndex(at >= 0 ? at : m_engines->findData(defaultSearchEngineIndex));
    // Connected only after the selection is set, so building the form runs searchEngineChanged()
    // once, through the call below, which also gives the fields their first enabled state.
    connect(m_engines, &QComboBox::currentIndexChanged, this,
        &WebSearchPane_SearchParameters::searchEngineChanged);
    searchEngineChanged();
    return true;
}

const BaseSearchEngine *WebSearchPane_SearchParameters::currentSearchEngine() const
{
    if (!m_engines || m_engines->currentIndex() < 0)
        return nullptr;
    return BaseSearchEngine::engineNamed(
        WebSearchPane::searchEngineClassNames().value(m_engines->currentData().toInt()));
}

QLineEdit *WebSearchPane_SearchParameters::field(const char *key) const
{
    // The result is null for an unknown key and also for an edit already destroyed, because the
    // guarded pointer then reads as null. Callers have to check it.
    for (const auto &[name, edit] : m_fields)
        if (name == QLatin1String(key))
            return edit;
    return nullptr;
}

void WebSearchPane_SearchParameters::searchEngineChanged()
{
    const BaseSearchEngine *engine = currentSearchEngine();
    // Without an engine, both the enabled states and the stored index stay as they were.
    if (!engine)
        return;
    for (const FieldRow &row : fieldRows)
        if (row.field >= 0)
            if (QLineEdit *edit = field(row.key))
                edit->setEnabled(engine->canHandle(F(row.field)));
    setValueForKey(m_engines->currentData(), QString::fromLatin1(selectedSearchEngineIndexKey));
}

SearchInformation WebSearchPane_SearchParameters::searchDictionary() const
{
    SearchInformation information;
    for (const auto &[name, edit] : m_fields)
        information.insert(name, edit ? edit->text() : QString());
    return information;
}

void WebSearchPane_SearchParameters::searchNow()
{
    const BaseSearchEngine *engine = currentSearchEngine();
    auto *pane = qobject_cast<WebSearchPane *>(functionPane());
    WebSearchPane_WebView *web = pane ? pane->webViewController() : nullptr;
    if (!engine || !web)
        return;
    // Address and form data are made from one snapshot of the fields, so they belong to the same
    // input.
    const SearchInformation information = searchDictionary();
    web->loadURL(engine->urlForSearchInformation(information),
        engine->postDataForSearchInformation(information), engine->isFormPost());
}

void WebSearchPane_SearchParameters::fillInfoFromPerson(Person *person)
{
    // The two arrays run in parallel: values[i] belongs to keys[i]. A new field needs an entry at
    // the same place in both, and a higher loop bound.
    const QString values[] = {person ? person->firstName() : QString(),
        person ? person->nameMiddle() : QString(), person ? person->lastName() : QString(),
        person ? person->birthDate() : QString(), person ? person->birthPlace() : QString(),
        person ? person->deathDate() : QString(), person ? person->deathPlace() : QString()};
    const char *keys[] = {
        K::FirstName, K::MiddleName, K::LastName, K::BirthDate, K::BirthPlace, K::DeathDate, K::DeathPlace};
    for (int index = 0; index < 7; ++index)
        if (QLineEdit *edit = field(keys[index]))
            edit->setText(values[index]);
}
