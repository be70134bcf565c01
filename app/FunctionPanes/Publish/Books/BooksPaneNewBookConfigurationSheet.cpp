/*
 * Builds a three-step assistant and turns the answers into settings on a book generator. The pages
 * and the button bar are created once, then sheetWillAppear fills them with defaults. Next and
 * Previous go through switchToAssistantStep, which resizes the sheet, shows or slides in the page
 * and refreshes the buttons. The language and the book type reach the generator as soon as they
 * are picked, because the suggested title and the page of step 3 depend on them; the other answers
 * wait in the controls and the two selection members until saveSettingsAndCloseSheet. The current
 * step number decides which page is shown and what Next does.
 */
#include "app/FunctionPanes/Publish/Books/BooksPaneNewBookConfigurationSheet.h"

#include "app/Controls/DateCheckTextField.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/WidgetUsageStatistics.h"
#include "app/FunctionPanes/Publish/Books/BooksPane.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Books/BookBaseTemplate.h"
#include "KinweaveCore/Books/BookGenerator.h"
#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <iterator>

namespace {
// Looks a key up in the texts about books; common() does the same for the texts shared with other
// parts of the program.
QString books(const char *key)
{
    return L("CoreBooks", key);
}

QString common(const char *key)
{
    return L("CoreCommon", key);
}

// Holds keys instead of finished texts, so the table can be constexpr and the lookup happens when
// a name or description is asked for.
struct BookTypeRow
{
    const char *nameKey;
    const char *descriptionKey;
};
// In the order of their numbers.
constexpr BookTypeRow bookTypes[] = {
    {"_BookType_EmptyBook", "_BookType_Description_EmptyBook"},
    {"_BookType_PersonBook", "_BookType_Description_PersonBook"},
    {"_BookType_FamilyBook", "_BookType_Description_FamilyBook"},
    {"_BookType_TimeBasedBook", "_BookType_Description_TimeBasedBook"},
    {"_BookType_CompleteBook", "_BookType_Description_CompleteBook"},
};

constexpr int slideMilliseconds = 250;
// Name of the dynamic property that carries a page's intended size from manuallyCreateContentView
// to switchToAssistantStep. Both must use the same name, or the size read back is an invalid one.
constexpr char pageSizeProperty[] = "assistantPageSize";

// A page of the assistant: its own size, a text explaining the step at the top, then its controls.
QWidget *newPage(const QString &name, const QSize &size, QLabel **description)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    // This size is what manuallyCreateContentView records for the page, so it has to be set before
    // the page goes into the stack.
    page->resize(size);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    auto *label = new QLabel(page);
    label->setObjectName(name + QStringLiteral("Description"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(label);
    // Hands the label back because its text is set by the caller, for some pages right away and
    // for others only in their set-up method.
    if (description)
        *description = label;
    return page;
}

void selectItemWithData(QComboBox *box, const QVariant &data)
{
    // findData returns -1 when no item carries the value; the box then keeps the item it already
    // shows.
    const int index = box->findData(data);
    if (index >= 0)
        box->setCurrentIndex(index);
}
} // namespace

BooksPaneNewBookConfigurationSheet::BooksPaneNewBookConfigurationSheet(
    BookGenerator *bookGenerator, BooksPane *booksPane)
    : m_bookGenerator(bookGenerator)
    , m_booksPane(booksPane)
{
    // The controls have to exist before the switch below, which needs the content view and the
    // stack and returns without doing anything when either is absent.
    init();
    m_currentAssistantStep = 1;
    // Not animated, as there is no earlier page to push aside. The call also sets the focus and
    // puts the buttons in their state for step 1.
    switchToAssistantStep(1, false);
}

BooksPaneNewBookConfigurationSheet::~BooksPaneNewBookConfigurationSheet()
{
    // Stops a push that is still running while the members its callbacks read still exist.
    finishSlide();
}

QString BooksPaneNewBookConfigurationSheet::titleForHeader() const
{
    return books("_BooksPaneNewBookSheet_HeaderTitle");
}

QString BooksPaneNewBookConfigurationSheet::bookTypeNameForBookType(int type)
{
    // The type is used directly as a row index, so the table must follow the numbering from 0
    // without gaps. With five rows, 0 to 4 give a name, while -1 and 5 give an empty string.
    return type >= 0 && type < int(std::size(bookTypes)) ? books(bookTypes[type].nameKey) : QString();
}

QString BooksPaneNewBookConfigurationSheet::bookTypeDescriptionForBookType(int type)
{
    return type >= 0 && type < int(std::size(bookTypes)) ? books(bookTypes[type].descriptionKey) : QString();
}

// MARK: The pages

QWidget *BooksPaneNewBookConfigurationSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("contentView"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_steps = new QStackedWidget(content);
    m_steps->setObjectName(QStringLiteral("assistantSteps"));
    contentLayout->addWidget(m_steps);
    // Reused for page after page: each newPage call overwrites it, so a label that is needed later
    // must be copied into its member before the next call.
    QLabel *description = nullptr;
    // The cast holds because newPage gives each page a QVBoxLayout; a page built in another way
    // must not be passed in.
    const auto layoutOf = [](QWidget *page) {
        return static_cast<QVBoxLayout *>(page->layout());
    };

    // Step 1: title, author, language.
    m_baseSettingsView = newPage(QStringLiteral("baseSettingsView"), QSize(520, 200), &description);
    description->setText(books("_NewBook_BaseSettings_Description"));
    {
        auto *form = new QFormLayout;
        m_bookTitleTextField = new QLineEdit;
        m_bookTitleTextField->setObjectName(QStringLiteral("bookTitleTextField"));
        m_bookAuthorTextField = new QLineEdit;
        m_bookAuthorTextField->setObjectName(QStringLiteral("bookAuthorTextField"));
        m_languagePopupButton = new QComboBox;
        m_languagePopupButton->setObjectName(QStringLiteral("languagePopupButton"));
        // The controls are made without a parent. They become children of the page once the form
        // is added to the page's layout below.
        form->addRow(books("_NewBook_BookTitle_Label"), m_bookTitleTextField);
        form->addRow(books("_NewBook_BookAuthor_Label"), m_bookAuthorTextField);
        form->addRow(books("_NewBook_Language_Label"), m_languagePopupButton);
        layoutOf(m_baseSettingsView)->addLayout(form);
        layoutOf(m_baseSettingsView)->addStretch();
        // The activated signal comes only from a choice by the user, not from setCurrentIndex,
        // which is why setupBaseSettingsView calls languageChanged itself.
        connect(m_languagePopupButton, &QComboBox::activated, this, [this] { languageChanged(); });
    }

    // Step 2: the kind of book.
    m_bookTypeView = newPage(QStringLiteral("bookTypeView"), QSize(520, 180), &description);
    description->setText(books("_NewBook_BookType_Description"));
    {
        m_bookTypePopupButton = new QComboBox;
        m_bookTypePopupButton->setObjectName(QStringLiteral("bookTypePopupButton"));
        m_bookTypeDescriptionTextField = new QLabel;
        m_bookTypeDescriptionTextField->setObjectName(QStringLiteral("bookTypeDescriptionTextField"));
        m_bookTypeDescriptionTextField->setWordWrap(true);
        m_bookTypeDescriptionTextField->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layoutOf(m_bookTypeView)->addWidget(m_bookTypePopupButton);
        // The stretch of 1 gives the description the spare height, so a longer text has room to
        // wrap when another type is picked.
        layoutOf(m_bookTypeView)->addWidget(m_bookTypeDescriptionTextField, 1);
        connect(m_bookTypePopupButton, &QComboBox::activated, this, [this] { bookTypeChanged(); });
    }

    // Step 3, one page per kind of book.
    m_emptyBookView = newPage(QStringLiteral("emptyBookView"), QSize(520, 120), &description);
    // Kept in a member because setupEmptyBookView sets the text each time the sheet is about to
    // appear.
    m_emptyBookAddSkeletonDescriptionTextField = description;
    layoutOf(m_emptyBookView)->addStretch();

    // Builds the row shared by the person and family pages and stores both controls through the
    // references, so the members are filled on return. The caller connects the button afterwards,
    // as the action differs.
    const auto chooserRow = [&layoutOf](QWidget *page, const QString &fieldName, const QString &buttonName,
                                QPointer<QLineEdit> &field, QPointer<QPushButton> &button) {
        auto *row = new QHBoxLayout;
        field = new QLineEdit;
        field->setObjectName(fieldName);
        // Read-only because the text merely shows the selection; the person or family itself is
        // held in a member, and typed text could not be turned back into one.
        field->setReadOnly(true);
        button = new QPushButton(common("_Common_SelectButton"));
        button->setObjectName(buttonName);
        row->addWidget(field, 1);
        row->addWidget(button);
        layoutOf(page)->addLayout(row);
        layoutOf(page)->addStretch();
    };
    m_personBasedBookView = newPage(QStringLiteral("personBasedBookView"), QSize(520, 160), &description);
    m_personBasedBookDescriptionTextField = description;
    chooserRow(m_personBasedBookView, QStringLiteral("personBasedBookSelectedPersonTextField"),
        QStringLiteral("personBasedBookSelectButton"), m_personBasedBookSelectedPersonTextField,
        m_personBasedBookSelectButton);
    m_personBasedBookSelectedPersonTextField->setPlaceholderText(books("_No_Person_Selected"));
    // The button passes itself as the sender, so the selection widget is attached to it.
    connect(m_personBasedBookSelectButton, &QPushButton::clicked, this,
        [this] { selectPersonBasedBookStartPerson(m_personBasedBookSelectButton); });

    m_familyBasedBookView = newPage(QStringLiteral("familyBasedBookView"), QSize(520, 160), &description);
    m_familyBasedBookDescriptionTextField = description;
    chooserRow(m_familyBasedBookView, QStringLiteral("familyBasedBookSelectedFamilyTextField"),
        QStringLiteral("familyBasedBookSelectButton"), m_familyBasedBookSelectedFamilyTextField,
        m_familyBasedBookSelectButton);
    m_familyBasedBookSelectedFamilyTextField->setPlaceholderText(books("_No_Family_Selected"));
    connect(m_familyBasedBookSelectButton, &QPushButton::clicked, this,
        [this] { selectFamilyBasedBookStartFamily(m_familyBasedBookSelectButton); });

    m_timeBasedBookView = newPage(QStringLiteral("timeBasedBookView"), QSize(520, 220), &description);
    m_timeBasedBookDescriptionTextField = description;
    {
        auto *form = new QFormLayout;
        m_timeBasedBookStartDateCheckTextField = new DateCheckTextField;
        m_timeBasedBookStartDateCheckTextField->setObjectName(
            QStringLiteral("timeBasedBookStartDateCheckTextField"));
        m_timeBasedBookEndDateCheckTextField = new DateCheckTextField;
        m_timeBasedBookEndDateCheckTextField->setObjectName(
            QStringLiteral("timeBasedBookEndDateCheckTextField"));
        m_timeBasedBookChapterDivisionPopupButton = new QComboBox;
        m_timeBasedBookChapterDivisionPopupButton->setObjectName(
            QStringLiteral("timeBasedBookChapterDivisionPopupButton"));
        // The tag stored with each item is what goes to the generator later; the translated text
        // is only for display, so the order of the items does not matter.
        for (const auto &[tag, key] : BookGenerator::availableChapterDivisions())
            m_timeBasedBookChapterDivisionPopupButton->addItem(L(QStringLiteral("CoreBooks"), key), tag);
        form->addRow(books("_NewTimeBasedBook_StartDate_Label"), m_timeBasedBookStartDateCheckTextField);
        form->addRow(books("_NewTimeBasedBook_EndDate_Label"), m_timeBasedBookEndDateCheckTextField);
        form->addRow(
            books("_NewTimeBasedBook_ChapterDivision_Label"), m_timeBasedBookChapterDivisionPopupButton);
        layoutOf(m_timeBasedBookView)->addLayout(form);
        layoutOf(m_timeBasedBookView)->addStretch();
        // Every change of a date decides again whether the book can be made.
        for (DateCheckTextField *field :
            {m_timeBasedBookStartDateCheckTextField.data(), m_timeBasedBookEndDateCheckTextField.data()})
            connect(field, &QLineEdit::textChanged, this, [this] { selectedTimeSpanChanged(); });
    }

    m_completeBookView = newPage(QStringLiteral("completeBookView"), QSize(520, 150), &description);
    m_completeBookDescriptionTextField = description;
    m_completeBookIncludedPersonsPopupButton = new QComboBox;
    m_completeBookIncludedPersonsPopupButton->setObjectName(
        QStringLiteral("completeBookIncludedPersonsPopupButton"));
    for (const auto &[tag, key] : BookGenerator::availableIncludedPersons())
        m_completeBookIncludedPersonsPopupButton->addItem(L(QStringLiteral("CoreBooks"), key), tag);
    layoutOf(m_completeBookView)->addWidget(m_completeBookIncludedPersonsPopupButton);
    layoutOf(m_completeBookView)->addStretch();

    // The order in the stack has no meaning, as pages are chosen by pointer and not by index.
    for (QWidget *page : {m_baseSettingsView.data(), m_bookTypeView.data(), m_emptyBookView.data(),
             m_personBasedBookView.data(), m_familyBasedBookView.data(), m_timeBasedBookView.data(),
             m_completeBookView.data()}) {
        // Each page keeps the size it was made with; the sheet grows and shrinks around it.
        page->setProperty(pageSizeProperty, page->size());
        // The size has to be recorded before this, since the stack lays its pages out to its own
        // size and the original one could not be read back.
        m_steps->addWidget(page);
    }
    // Starts the content at the size of the first page, so the first switch finds no difference to
    // apply unless the content was resized in between.
    content->resize(m_baseSettingsView->size());
    buildBottomBar();
    return content;
}

void BooksPaneNewBookConfigurationSheet::buildBottomBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("bottomBarContentView"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    m_cancelButton = new QPushButton(common("_Common_CancelButton"), bar);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_previousButton = new QPushButton(common("_Common_PreviousButton"), bar);
    m_previousButton->setObjectName(QStringLiteral("previousButton"));
    m_nextButton = new QPushButton(common("_Common_NextButton"), bar);
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    // Lets the Return key press Next in the dialog while no other push button takes that role.
    m_nextButton->setDefault(true);
    row->addWidget(m_cancelButton);
    row->addStretch();
    row->addWidget(m_previousButton);
    row->addWidget(m_nextButton);
    // As wide as the pages, which are all made 520 wide; the height follows from the buttons and
    // margins.
    bar->resize(520, bar->sizeHint().height());
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { close(m_cancelButton); });
    connect(m_previousButton, &QPushButton::clicked, this, [this] { showPreviousView(); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { showNextView(); });
    setBottomBarContentView(bar);
}

// MARK: Set-up

void BooksPaneNewBookConfigurationSheet::sheetWillAppear()
{
    // Everything below runs on each call, so the lists are refilled and the type, person, family
    // and dates go back to their defaults. Title and author text typed earlier is not touched.
    WidgetUsageStatistics::countUseOf(this);
    setupBaseSettingsView();
    setupBookTypeView();
    setupEmptyBookView();
    setupPersonBasedView();
    setupFamilyBasedView();
    setupTimeBasedView();
    setupCompleteBookView();
    // Comes last because setSelectedPerson and setSelectedFamily switch Next on or off whatever
    // the step. Without this call, a selection cleared during set-up could leave Next disabled on
    // step 1.
    updateBottomButtons();
}

void BooksPaneNewBookConfigurationSheet::setupBaseSettingsView()
{
    // Emptied first so that a second appearance does not list each language twice.
    m_languagePopupButton->clear();
    for (const QString &identifier : LocalizationManager::allAvailableLocalizationsIdentifiers())
        m_languagePopupButton->addItem(
            LocalizationManager::localizationNameForIdentifier(identifier), identifier);
    const int index = m_languagePopupButton->findData(LocalizationManager::defaultLocalizationIdentifier());
    if (index >= 0) {
        // Changing the index in code does not emit activated, so the next line passes the language
        // on and refreshes the suggested title.
        m_languagePopupButton->setCurrentIndex(index);
        languageChanged();
    }
    m_bookAuthorTextField->setPlaceholderText(books("_BookAuthorPlaceholderString"));
}

void BooksPaneNewBookConfigurationSheet::languageChanged()
{
    if (!m_bookGenerator)
        return;
    // Must come before the title lookup below, which asks the generator for a text in the language
    // just set.
    m_bookGenerator->setLocalizationIdentifier(m_languagePopupButton->currentData().toString());
    // The suggested title follows the chosen language.
    const BookBaseTemplate *bookTemplate = m_bookGenerator->bookTemplate();
    // Goes into the placeholder and not the text, so a title the user typed survives a change of
    // language. An empty field later falls back to this suggestion; without a template there is
    // none.
    m_bookTitleTextField->setPlaceholderText(bookTemplate
            ? m_bookGenerator->localizedStringForKey(bookTemplate->defaultBookTitleKey())
            : QString());
}

void BooksPaneNewBookConfigurationSheet::setupBookTypeView()
{
    m_bookTypePopupButton->clear();
    // Adds the types in ascending number, each with its number as data. The loop relies on
    // EmptyBook being the lowest and CompleteBook the highest.
    for (int type = BookGenerator::EmptyBook; type <= BookGenerator::CompleteBook; ++type)
        m_bookTypePopupButton->addItem(bookTypeNameForBookType(type), type);
    // Uses the type number as a row index, which is right only while the types count up from 0 in
    // the loop above.
    m_bookTypePopupButton->setCurrentIndex(BookGenerator::PersonBook);
    // Called by hand because setting the index does not emit activated; otherwise the generator
    // would not learn the default type and the description would stay blank.
    bookTypeChanged();
}

void BooksPaneNewBookConfigurationSheet::bookTypeChanged()
{
    const int type = m_bookTypePopupButton->currentData().toInt();
    // Written at once and not on Done, because viewForAssistantStep asks the generator which page
    // belongs to step 3.
    if (m_bookGenerator)
        m_bookGenerator->setBookType(type);
    m_bookTypeDescriptionTextField->setText(bookTypeDescriptionForBookType(type));
}

void BooksPaneNewBookConfigurationSheet::setupEmptyBookView()
{
    m_emptyBookAddSkeletonDescriptionTextField->setText(books("_NewEmptyBook_AddSkeleton_Description"));
}

void BooksPaneNewBookConfigurationSheet::setupPersonBasedView()
{
    ManagedObjectContext *context = m_bookGenerator ? m_bookGenerator->context() : nullptr;
    // The start person of the data is the suggestion. Without a generator, a context or a start
    // person the selection becomes null, and step 3 of a person book waits for a choice.
    setSelectedPerson(context ? context->startPerson() : nullptr);
    m_personBasedBookDescriptionTextField->setText(books("_NewPersonBook_SelectPerson_Description"));
}

void BooksPaneNewBookConfigurationSheet::setupFamilyBasedView()
{
    ManagedObjectContext *context = m_bookGenerator ? m_bookGenerator->context() : nullptr;
    Person *start = context ? context->startPerson() : nullptr;
    const QList<Family *> families = start ? start->familiesWithPersonAsParent() : QList<Family *>();
    // Suggests the last family in which the start person is a parent: of two families the second
    // is taken, and with none the selection is null.
    setSelectedFamily(families.isEmpty() ? nullptr : families.last());
    m_familyBasedBookDescriptionTextField->setText(books("_NewFamilyBook_SelectFamily_Description"));
}

void BooksPaneNewBookConfigurationSheet::setupTimeBasedView()
{
    const QDate today = QDate::currentDate();
    // Suggests the hundred years up to today. On a leap day, addYears moves to 28 February if the
    // earlier year has no 29th. Setting the text emits textChanged when it differs, so the buttons
    // are refreshed along the way.
    m_timeBasedBookStartDateCheckTextField->setText(
        DateParser::stringFromDateInDefaultFormat(today.addYears(-100)));
    m_timeBasedBookEndDateCheckTextField->setText(DateParser::stringFromDateInDefaultFormat(today));
    selectItemWithData(m_timeBasedBookChapterDivisionPopupButton, BookGenerator::defaultChapterDivision);
    m_timeBasedBookDescriptionTextField->setText(books("_NewTimeBasedBook_TimeSpan_Description"));
}

void BooksPaneNewBookConfigurationSheet::setupCompleteBookView()
{
    selectItemWithData(m_completeBookIncludedPersonsPopupButton, BookGenerator::defaultIncludedPersons);
    m_completeBookDescriptionTextField->setText(books("_NewCompleteBook_IncludedPersons_Description"));
}

// MARK: Choosing a person or a family

void BooksPaneNewBookConfigurationSheet::selectPersonBasedBookStartPerson(QWidget *sender)
{
    ManagedObjectContext *context = m_bookGenerator ? m_bookGenerator->context() : nullptr;
    // The selection widget needs a context to list persons from, so without one the button does
    // nothing.
    if (!context)
        return;
    auto *widget = new PersonSelectionWidget(context);
    widget->setPersonToSelectFirst(m_selectedPerson);
    // The choice arrives later through this callback; the method returns without waiting for it.
    widget->setCommitTargetAndAction(
        this, &BooksPaneNewBookConfigurationSheet::selectStartPersonWidgetDidCommit);
    // Attached to the page itself when there is no sender, so the method can also be called
    // without a button.
    widget->showAttachedToView(
        sender ? sender : m_personBasedBookView.data(), QSizeF(), BaseFloatingWidget::MinYEdge);
}

void BooksPaneNewBookConfigurationSheet::selectStartPersonWidgetDidCommit(BaseFloatingWidget *widget)
{
    // Another kind of widget fails the cast and leaves the selection alone. For a person widget
    // the result is passed on as it is, so a null person clears the selection.
    if (auto *persons = qobject_cast<PersonSelectionWidget *>(widget))
        setSelectedPerson(persons->selectedPerson());
    // Runs even if the same person was picked again, in which case setSelectedPerson returns
    // before touching Next.
    updateBottomButtons();
}

void BooksPaneNewBookConfigurationSheet::selectFamilyBasedBookStartFamily(QWidget *sender)
{
    ManagedObjectContext *context = m_bookGenerator ? m_bookGenerator->context() : nullptr;
    if (!context)
        return;
    auto *widget = new ObjectSelectionWidget(context);
    widget->setSelectButtonTitle(common("_Common_SelectButton"));
    // The general object widget is used for families, so it has to be told which entity to list.
    widget->setEntityNameToFetch(QStringLiteral("Family"));
    widget->setAllowsMultiselect(false);
    widget->setObjectToSelectFirst(m_selectedFamily);
    widget->setCommitTargetAndAction(
        this, &BooksPaneNewBookConfigurationSheet::selectStartFamilyWidgetDidCommit);
    widget->showAttachedToView(
        sender ? sender : m_familyBasedBookView.data(), QSizeF(), BaseFloatingWidget::MinYEdge);
}

void BooksPaneNewBookConfigurationSheet::selectStartFamilyWidgetDidCommit(BaseFloatingWidget *widget)
{
    if (auto *selection = qobject_cast<BaseObjectSelectionWidget *>(widget)) {
        const QVariantList chosen = selection->selectedObjects();
        // An empty choice keeps the earlier family. Otherwise the last object is taken, and one
        // that is not a Family becomes null through the cast and clears the selection.
        if (!chosen.isEmpty())
            setSelectedFamily(dynamic_cast<Family *>(kvcObject(chosen.last())));
    }
    updateBottomButtons();
}

void BooksPaneNewBookConfigurationSheet::setSelectedPerson(Person *person)
{
    // Nothing to do for the same person, which includes null while none has been selected yet.
    if (person == m_selectedPerson)
        return;
    m_selectedPerson = person;
    // Acts at once and whatever the step, so callers working outside step 3 follow up with
    // updateBottomButtons.
    m_nextButton->setEnabled(person != nullptr);
    if (person)
        m_personBasedBookSelectedPersonTextField->setText(person->fullName());
}

void BooksPaneNewBookConfigurationSheet::setSelectedFamily(Family *family)
{
    // Mirrors setSelectedPerson: the same family, or null while none is set, changes neither the
    // button nor the field.
    if (family == m_selectedFamily)
        return;
    m_selectedFamily = family;
    m_nextButton->setEnabled(family != nullptr);
    if (family)
        m_familyBasedBookSelectedFamilyTextField->setText(family->familyName());
}

void BooksPaneNewBookConfigurationSheet::selectedTimeSpanChanged()
{
    // Fires for both date fields on each edit. On step 3 of a time based book this checks both
    // dates again; on steps 1 and 2 it leaves Next enabled.
    updateBottomButtons();
}

// MARK: Steps

QWidget *BooksPaneNewBookConfigurationSheet::settingsViewForBookType(int type) const
{
    // Takes the type as an argument, so it does not depend on the generator; an unknown number
    // such as -1 gives null, which callers treat as no page.
    switch (type) {
    case BookGenerator::EmptyBook:
        return m_emptyBookView;
    case BookGenerator::PersonBook:
        return m_personBasedBookView;
    case BookGenerator::FamilyBook:
        return m_familyBasedBookView;
    case BookGenerator::TimeBasedBook:
        return m_timeBasedBookView;
    case BookGenerator::CompleteBook:
        return m_completeBookView;
    default:
        return nullptr;
    }
}

QWidget *BooksPaneNewBookConfigurationSheet::viewForAssistantStep(int step) const
{
    switch (step) {
    case 1:
        return m_baseSettingsView;
    case 2:
        return m_bookTypeView;
    case 3:
        // Without a generator the type is -1 and the result null, so the switch to step 3 is
        // refused and the assistant stays on step 2.
        return settingsViewForBookType(m_bookGenerator ? m_bookGenerator->bookType() : -1);
    default:
        return nullptr;
    }
}

void BooksPaneNewBookConfigurationSheet::showNextView()
{
    // On the last step the same button means Done. The settings are tested again here, since this
    // method can also be called without going through the button.
    if (m_currentAssistantStep >= 3) {
        if (configurationIsCompleted())
            saveSettingsAndCloseSheet();
        return;
    }
    switchToAssistantStep(m_currentAssistantStep + 1, true);
}

void BooksPaneNewBookConfigurationSheet::showPreviousView()
{
    // Step 1 has nothing before it, so the call is ignored there.
    if (m_currentAssistantStep > 1)
        switchToAssistantStep(m_currentAssistantStep - 1, true);
}

void BooksPaneNewBookConfigurationSheet::switchToAssistantStep(int step, bool animated)
{
    QWidget *view = viewForAssistantStep(step);
    QWidget *content = contentView();
    QDialog *window = sheet();
    // A step without a page, such as 0 or 4, returns here before anything changes, so the step
    // number and the visible page stay in agreement.
    if (!view || !content || !m_steps)
        return;
    // Ends a push that is still running, so a quick second click starts from a page at its resting
    // place and not from one halfway across.
    finishSlide();
    const QSize pageSize = view->property(pageSizeProperty).toSize();
    // Only the difference is applied to the sheet, so whatever it shows around the content keeps
    // its size. Going from 520 x 200 to 520 x 180 gives dw = 0 and dh = -20, and the sheet becomes
    // 20 lower.
    const int dw = pageSize.width() - content->width();
    const int dh = pageSize.height() - content->height();
    if (window && (dw != 0 || dh != 0)) {
        // The top edge and the horizontal centre stay where they are.
        const QRect frame = window->geometry();
        window->setFixedSize(frame.width() + dw, frame.height() + dh);
        // Moves left by half of the added width: dw = 40 shifts the sheet by 20, so its centre
        // stays. Growing in height needs no move, because resizing leaves the top left corner in
        // place.
        window->move(window->pos() + QPoint(-dw / 2, 0));
    }
    QWidget *current = m_steps->currentWidget();
    // The push needs two different pages and a sheet on screen. In the other cases, such as the
    // call from the constructor, the page is simply swapped.
    const bool slides = animated && GUIAnimations::animateGUIElements() && current && current != view
        && window && window->isVisible();
    // The direction compares the old step with the new one, so m_currentAssistantStep may be
    // updated only after this. From 2 to 3 the new page comes from the right, from 3 to 2 from the
    // left.
    if (slides)
        slide(current, view, m_currentAssistantStep < step);
    else
        m_steps->setCurrentWidget(view);
    m_currentAssistantStep = step;
    view->setFocus(Qt::OtherFocusReason);
    // The focus chain runs on through the whole window, so the next widget is taken only if it
    // lies inside this page.
    if (QWidget *first = view->nextInFocusChain(); first && view->isAncestorOf(first))
        first->setFocus(Qt::TabFocusReason);
    // Has to follow the change of step, since the label and state of the buttons are worked out
    // from it.
    updateBottomButtons();
}

void BooksPaneNewBookConfigurationSheet::slide(QWidget *from, QWidget *to, bool fromRight)
{
    // The old page leaves as a picture while the new one comes in beside it.
    auto *snapshot = new QLabel(m_steps);
    snapshot->setObjectName(QStringLiteral("assistantSlideSnapshot"));
    // Taken before the stack switches, because switching hides the old page. From here on only
    // this picture of it moves.
    snapshot->setPixmap(from->grab());
    snapshot->setGeometry(from->geometry());
    m_steps->setCurrentWidget(to);
    snapshot->show();
    snapshot->raise();
    m_slideSnapshot = snapshot;
    const int width = m_steps->width();
    const int direction = fromRight ? 1 : -1;
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(slideMilliseconds);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    QPointer<QWidget> page(to);
    // With a width of 520 and a step forward, the new page goes from 520 over 260 at t = 0.5 to 0,
    // while the picture goes from 0 over -260 to -520. A step back mirrors the signs.
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this, page, snapshot, width, direction](const QVariant &value) {
            const qreal t = value.toReal();
            if (page)
                page->move(int(direction * width * (1 - t)), 0);
            // The member turns null when the picture is deleted, so the comparison keeps the plain
            // captured pointer from being used after that.
            if (m_slideSnapshot == snapshot)
                snapshot->move(int(-direction * width * t), 0);
        });
    connect(animation, &QVariantAnimation::finished, this, [this] { finishSlide(); });
    m_slide = animation;
    // Puts the new page at its starting place before the first tick, so it does not show at its
    // final place first.
    to->move(direction * width, 0);
    // The animation deletes itself once stopped; m_slide is a QPointer and so does not keep a
    // dangling address.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void BooksPaneNewBookConfigurationSheet::finishSlide()
{
    // Serves both the natural end of a push and an early stop, and may be called with none
    // running. The member is cleared and the callbacks are cut off before stop, so stopping cannot
    // lead back into this method.
    if (m_slide) {
        QVariantAnimation *animation = m_slide;
        m_slide = nullptr;
        animation->disconnect(this);
        animation->stop();
    }
    // Deleting null does nothing, and the QPointer becomes null by itself after a real delete.
    delete m_slideSnapshot;
    if (m_steps && m_steps->currentWidget())
        m_steps->currentWidget()->move(0, 0);
}

bool BooksPaneNewBookConfigurationSheet::isSliding() const
{
    return m_slide != nullptr;
}

bool BooksPaneNewBookConfigurationSheet::timeBasedBookConfigurationCompleted()
{
    // Both fields are checked before the result is formed. Inside the && below, an invalid start
    // date would keep the end date from being checked.
    m_timeBasedBookStartDateCheckTextField->checkDate();
    m_timeBasedBookEndDateCheckTextField->checkDate();
    return m_timeBasedBookStartDateCheckTextField->dateIsValid()
        && m_timeBasedBookEndDateCheckTextField->dateIsValid();
}

bool BooksPaneNewBookConfigurationSheet::configurationIsCompleted()
{
    // Before step 3 there is no final page to judge, so the answer is no even if a person or
    // family is already selected.
    if (m_currentAssistantStep != 3)
        return false;
    QWidget *shown = viewForAssistantStep(3);
    if (shown == m_personBasedBookView)
        return m_selectedPerson != nullptr;
    if (shown == m_familyBasedBookView)
        return m_selectedFamily != nullptr;
    if (shown == m_timeBasedBookView)
        return timeBasedBookConfigurationCompleted();
    // The empty and the complete book need nothing more.
    return shown != nullptr;
}

void BooksPaneNewBookConfigurationSheet::updateBottomButtons()
{
    if (!m_previousButton || !m_nextButton)
        return;
    m_previousButton->setEnabled(m_currentAssistantStep > 1);
    const bool last = m_currentAssistantStep >= 3;
    // Steps 1 and 2 can always be left. On step 3 the button waits until the chosen kind of book
    // has what it needs.
    m_nextButton->setEnabled(last ? configurationIsCompleted() : true);
    m_nextButton->setText(last ? common("_Common_Done") : common("_Common_NextButton"));
}

// MARK: Finishing

void BooksPaneNewBookConfigurationSheet::saveSettingsForBookType(int type)
{
    if (!m_bookGenerator)
        return;
    // Only the values that belong to the type are written; those of the other pages stay unsent,
    // even if the user filled them in earlier.
    switch (type) {
    case BookGenerator::PersonBook:
        m_bookGenerator->setStartPerson(m_selectedPerson);
        break;
    case BookGenerator::FamilyBook:
        m_bookGenerator->setStartFamily(m_selectedFamily);
        break;
    case BookGenerator::TimeBasedBook:
        // An empty field gives no date: the span is open on that side.
        m_bookGenerator->setStartDate(
            DateParser::dateFromString(m_timeBasedBookStartDateCheckTextField->text()));
        m_bookGenerator->setEndDate(DateParser::dateFromString(m_timeBasedBookEndDateCheckTextField->text()));
        // The number stored with the item is sent, not its translated text.
        m_bookGenerator->setChapterDivision(m_timeBasedBookChapterDivisionPopupButton->currentData().toInt());
        break;
    case BookGenerator::CompleteBook:
        m_bookGenerator->setCompleteBookIncludedPersons(
            m_completeBookIncludedPersonsPopupButton->currentData().toInt());
        break;
    default:
        break;
    }
}

void BooksPaneNewBookConfigurationSheet::saveSettingsAndCloseSheet()
{
    if (!m_bookGenerator)
        return;
    const auto textOrPlaceholder = [](QLineEdit *field) {
        // An untouched title takes the suggestion shown in the chosen language, and an untouched
        // author takes the placeholder text. A single space counts as typed text.
        return field->text().isEmpty() ? field->placeholderText() : field->text();
    };
    m_bookGenerator->setBookTitle(textOrPlaceholder(m_bookTitleTextField));
    m_bookGenerator->setBookAuthor(textOrPlaceholder(m_bookAuthorTextField));
    // Written once more from the box, because languageChanged does not run at set-up when the
    // default language is not in the list.
    m_bookGenerator->setLocalizationIdentifier(m_languagePopupButton->currentData().toString());
    saveSettingsForBookType(m_bookGenerator->bookType());
    // The pane takes over from here with the generator filled in, so this call has to come after
    // all the settings. Without a pane the sheet closes itself.
    if (m_booksPane)
        m_booksPane->bookConfigurationSheetDone(this);
    else
        close();
}
