/*
 * Edits one person in four tabs: name and gender, events, notes and media. nibForTabViewsDidLoad()
 * sets everything up once; after that the name fields work through bindings, and the events and
 * notes are table models whose buttons act on the selected rows. The media tab has no table: the
 * picture viewer asks this object for images by their index in mediaRelations(), and observers on
 * the person report changes. The full editors are opened by the delegate. The popover may be gone
 * after close(), so the methods that go on after it hold a QPointer to themselves.
 */
#include "app/FunctionPanes/Edit/PersonEditWidget/PersonEditWidget.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/DeleteQuestion.h"
#include "app/Controls/WidgetUsageStatistics.h"
#include "app/EditSheets/BaseEditSheetControlMatrixContentSubView.h"
#include "app/FunctionPanes/View/AddMediaControllerOperations.h"
#include "app/Lists/SelectLabelsWidget.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/ManagementSheets/ConclusionTypeMenus.h"
#include "app/ManagementSheets/EditConclusionTypesSheet.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"
#include "app/ManagementSheets/ModelMenuItem.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/ImageLayer.h"
#include "KinweaveCore/Media/MediaThumbnails.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/MediaPDF.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/ObjectController.h"
#include "platform/Widgets/Binding.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>

namespace {
QString text(const char *key)
{
    return L(TabbedEditWidgetKeys::TextTable, key);
}

// Keeps the proportions: an image of 200 x 100 with side 16 becomes 16 x 8. A null image gives an
// empty icon.
QIcon iconOf(const QImage &image, int side)
{
    if (image.isNull())
        return QIcon();
    return QIcon(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Trimming comes first, so blank lines at the start do not give an empty result: two line breaks
// followed by "Born 1850", a break and "in York" give "Born 1850".
QString firstLine(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype end = trimmed.indexOf(QLatin1Char('\n'));
    return end < 0 ? trimmed : trimmed.left(end);
}

// A QList of derived pointers does not convert to a QList of ManagedObject pointers, so they are
// copied one by one.
QList<ManagedObject *> asObjects(const auto &list)
{
    QList<ManagedObject *> objects;
    objects.reserve(list.size());
    for (auto *object : list)
        objects.append(object);
    return objects;
}
} // namespace

// The popover

PersonEditWidget::PersonEditWidget(Person *person, QObject *parent)
    : BaseTabbedEditWidget(person ? person->managedObjectContext() : nullptr, parent)
    , m_person(person)
    , m_personObjectController(new ObjectController(this))
{
}

PersonEditWidget::~PersonEditWidget()
{
    for (int watch : std::as_const(m_mediaWatches))
        KeyValueCoding::removeObserver(watch);
    // The viewer holds this object as its data source and must not ask it for pictures any more.
    if (ImagesViewerOperations *viewer = imagesViewer())
        viewer->setDataSource(nullptr);
    // The action set in prepareLabels() captures this, so it is taken away in case the view lives
    // longer.
    if (m_labelsCheckBoxSelectionView)
        m_labelsCheckBoxSelectionView->setChangesAction({});
    m_personObjectController->setContent(nullptr);
    // Made by addNewMedia() at its first use and owned here.
    delete m_addMediaController;
}

AlertBoxWidget *PersonEditWidget::deletePersonAlert() const
{
    return m_deletePersonAlert;
}

QList<BaseObject *> PersonEditWidget::objectsToAddToToDo() const
{
    // addBottomButtons() asks for this list too and leaves out the to-do button when it is empty.
    if (m_person && m_person->isAlive())
        return {m_person};
    return {};
}

void PersonEditWidget::localizeTexts(QWidget *root)
{
    // A text that starts with an underscore is a key and is looked up; anything else, such as "+"
    // or an empty tooltip, stays as it is in the interface file.
    const auto localized = [](const QString &key) {
        return key.startsWith(QLatin1Char('_')) ? text(key.toLatin1().constData()) : key;
    };
    for (QLabel *label : root->findChildren<QLabel *>())
        label->setText(localized(label->text()));
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        button->setText(localized(button->text()));
        button->setToolTip(localized(button->toolTip()));
    }
}

void PersonEditWidget::nibForTabViewsDidLoad()
{
    // Without a living person no tab is added at all. The prepare methods called below use
    // m_person without a test and rely on this one.
    if (!m_person || !m_person->isAlive())
        return;
    for (QWidget *view :
        {m_nameAndGenderView.data(), m_eventsView.data(), m_notesView.data(), m_mediaView.data()})
        if (view)
            localizeTexts(view);
    // The order of these calls is the order of the tabs. A view missing from the interface file is
    // skipped by addViewToTabView(), and the tabs after it move up.
    addViewToTabView(m_nameAndGenderView, text("_PersonEditWidget_NameAndGenderTabViewName"));
    addViewToTabView(m_eventsView, text("_PersonEditWidget_EventsTabViewName"));
    addViewToTabView(m_notesView, text("_PersonEditWidget_NotesTabViewName"));
    addViewToTabView(m_mediaView, text("_PersonEditWidget_MediaTabViewName"));

    ManagedObjectContext *context = m_person->managedObjectContext();
    const struct
    {
        AutoCompletitionComboBox *box;
        const char *key;
    } names[] = {{m_lastName, "lastName"}, {m_firstName, "firstName"}, {m_nameMiddle, "nameMiddle"},
        {m_namePrefix, "namePrefix"}, {m_nameSuffix, "nameSuffix"},
        // Married names complete from the last names.
        {m_marriedName, "lastName"}};
    // A box that the interface file does not have is null here and is passed over.
    for (const auto &name : names)
        if (name.box)
            name.box->setName(QStringLiteral("Person"), QString::fromLatin1(name.key), context);

    if (m_genderPopUpButton) {
        const char *titles[] = {
            "_GenderPopupButtonMale", "_GenderPopupButtonFemale", "_GenderPopupButtonUnknown"};
        // The loop index is at once the position in titles, the argument for the icon and the
        // item's data, so titles has to keep the order of the gender numbers 0, 1 and 2.
        for (int gender = 0; gender < 3; ++gender)
            m_genderPopUpButton->addItem(iconOf(ListDisplayKeys::genderIcon(gender), 14),
                L("EditPersonSheetPane", titles[gender]), gender);
    }
    prepareLabels();
    prepareEvents();
    prepareMedia();
    prepareNotes();
    // The bindings come last, when the gender items and the completions are in place for the
    // values they show.
    m_personObjectController->setContent(m_person);
    if (m_nameAndGenderView)
        Binding::bindAll(m_nameAndGenderView, m_personObjectController);
}

void PersonEditWidget::prepareLabels()
{
    if (!m_labelsCheckBoxSelectionView)
        return;
    // The rows get their check marks before the action is set, so building the list does not write
    // labels back to the person.
    SelectLabelsWidget::addLabelRows(m_labelsCheckBoxSelectionView, m_person->managedObjectContext(),
        m_person->assignedLabels(), m_person->isPrivate());
    m_labelsCheckBoxSelectionView->setChangesAction(
        [this](CheckBoxSelectionView *view) { labelsCheckBoxSelectionViewChanged(view); });
}

void PersonEditWidget::labelsCheckBoxSelectionViewChanged(CheckBoxSelectionView *view)
{
    if (!m_person || !m_person->isAlive())
        return;
    // "Private" is a row among the labels but no Label, so it comes back through the flag. Each
    // change writes the whole checked set, not just the row that was clicked.
    bool isPrivate = false;
    const QSet<Label *> labels =
        SelectLabelsWidget::checkedLabels(view, m_person->managedObjectContext(), &isPrivate);
    m_person->setAssignedLabels(QList<Label *>(labels.cbegin(), labels.cend()));
    m_person->setIsPrivate(isPrivate);
}

// Events

void PersonEditWidget::prepareEvents()
{
    ManagedObjectContext *context = m_person->managedObjectContext();
    // The comparison may cast without a test because the source set below delivers nothing but
    // PersonEvent objects.
    m_personEvents = new ManagementSheetObjectsModel(
        context, QStringLiteral("PersonEvent"),
        [](ManagedObject *a, ManagedObject *b) {
            return static_cast<PersonEvent *>(a)->naturalSortingOrder()
                < static_cast<PersonEvent *>(b)->naturalSortingOrder();
        },
        this);
    Person *person = m_person;
    m_personEvents->setObjectsSource([person] { return asObjects(person->events()); });
    // Has a reader but no setter, so the type is not edited in the table; it is changed with the
    // type pop-up.
    m_personEvents->addColumn({text("_PersonEditWidget_EventTypeColumn"),
        [](ManagedObject *object, int role) -> QVariant {
            ConclusionType *type = static_cast<PersonEvent *>(object)->conclusionType();
            if (role == Qt::DisplayRole)
                return type ? type->localizedTypeNameStringForDisplay() : QString();
            if (role == Qt::DecorationRole && type)
                return iconOf(type->platformIcon(), 16);
            return QVariant();
        },
        {}, {}, {}});
    // The one event column with a setter. EditRole answers with the same text as the display, so
    // editing starts from what the user sees.
    m_personEvents->addColumn({text("_PersonEditWidget_EventDateColumn"),
        [](ManagedObject *object, int role) -> QVariant {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return static_cast<PersonEvent *>(object)->date();
            return QVariant();
        },
        [](ManagedObject *object, const QVariant &value) {
            static_cast<PersonEvent *>(object)->setDate(value.toString());
        },
        {}, {}});
    // Read-only here; a place is assigned through the popover that assignPlaceToEvent() opens.
    m_personEvents->addColumn({text("_PersonEditWidget_EventPlaceColumn"),
        [](ManagedObject *object, int role) -> QVariant {
            if (role == Qt::DisplayRole)
                return static_cast<PersonEvent *>(object)->locationString();
            return QVariant();
        },
        {}, {}, {}});
    m_personEvents->fetch();
    if (m_personEventsTableView) {
        m_personEventsTableView->setModel(m_personEvents);
        // The table gets a new selection model with setModel(), so handing it on and connecting to
        // it both have to come after that call.
        m_personEvents->setSelectionModel(m_personEventsTableView->selectionModel());
        // Several events can be selected. Removing, editing and assigning a place act on all of
        // them, the type pop-up on the topmost one.
        m_personEventsTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_personEventsTableView->horizontalHeader()->setStretchLastSection(true);
        m_personEventsTableView->setColumnWidth(0, 150);
        m_personEventsTableView->setColumnWidth(1, 120);
        m_personEventsTableView->setDoubleAction(this, [this] { editEvent(); });
        connect(m_personEventsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PersonEditWidget::selectedEventDidChange);
    }
    if (m_personEventsTypePopUp) {
        // The menu's callback tests this pointer, so choosing the management item does nothing
        // once the popover is gone.
        QPointer<PersonEditWidget> self(this);
        QMenu *menu = ConclusionTypeMenus::conclusionMenuInManageObjectContext(
            QStringLiteral("ConclusionPersonEventType"), context, [self] {
                if (self)
                    self->editEventTypes();
            });
        BaseEditSheetControlMatrixContentSubView::installMenuInPopUpButton(m_personEventsTypePopUp, menu);
        // QComboBox emits activated for a choice by the user, not for setCurrentIndex().
        // selectedEventDidChange() can therefore set the index without writing a type to the
        // event.
        connect(
            m_personEventsTypePopUp, &QComboBox::activated, this, &PersonEditWidget::eventTypePopupChanged);
    }
    if (m_addEventButton)
        connect(m_addEventButton, &QPushButton::clicked, this, &PersonEditWidget::addEvent);
    if (m_removeEventButton)
        connect(m_removeEventButton, &QPushButton::clicked, this, &PersonEditWidget::removeEvent);
    if (m_editEventButton)
        connect(m_editEventButton, &QPushButton::clicked, this, &PersonEditWidget::editEvent);
    if (m_assignPlaceButton)
        connect(m_assignPlaceButton, &QPushButton::clicked, this,
            [this] { assignPlaceToEvent(m_assignPlaceButton); });
    // Nothing has been selected yet and no signal has come, so the starting state of the buttons
    // is set by hand.
    selectedEventDidChange();
}

QList<PersonEvent *> PersonEditWidget::selectedEvents() const
{
    QList<PersonEvent *> events;
    if (!m_personEventsTableView || !m_personEvents)
        return events;
    // The selection model does not promise the rows in table order. After the sort below, events
    // selected as row 4 and then row 1 come back as 1, 4, so first() is the topmost event and
    // last() the lowest; the type pop-up and the place popover rely on this.
    for (const QModelIndex &row : m_personEventsTableView->selectionModel()->selectedRows())
        if (auto *event = dynamic_cast<PersonEvent *>(m_personEvents->objectAtRow(row.row())))
            events.append(event);
    std::sort(events.begin(), events.end(), [this](PersonEvent *a, PersonEvent *b) {
        return m_personEvents->rowOfObject(a) < m_personEvents->rowOfObject(b);
    });
    return events;
}

void PersonEditWidget::selectedEventDidChange()
{
    const QList<PersonEvent *> events = selectedEvents();
    ConclusionType *type = events.isEmpty() ? nullptr : events.first()->conclusionType();
    if (m_personEventsTypePopUp) {
        // Stays -1, which shows no choice, when there is no event, the event has no type or its
        // type is not in the menu.
        int found = -1;
        for (int index = 0; type && index < m_personEventsTypePopUp->count(); ++index) {
            QAction *item = BaseEditSheetControlMatrixContentSubView::menuItemOfStandardPopUpButton(
                m_personEventsTypePopUp, index);
            // Items are matched by the object they stand for, not by title, so two types with the
            // same name are kept apart.
            if (item && ModelMenuItem::representedObject(item) == type)
                found = index;
        }
        m_personEventsTypePopUp->setCurrentIndex(found);
        m_personEventsTypePopUp->setEnabled(!events.isEmpty());
    }
    for (QPushButton *button :
        {m_removeEventButton.data(), m_editEventButton.data(), m_assignPlaceButton.data()})
        if (button)
            button->setEnabled(!events.isEmpty());
}

void PersonEditWidget::eventTypePopupChanged(int index)
{
    const QList<PersonEvent *> events = selectedEvents();
    QAction *item = BaseEditSheetControlMatrixContentSubView::menuItemOfStandardPopUpButton(
        m_personEventsTypePopUp, index);
    auto *type = item ? ModelMenuItem::representedObjectAs<ConclusionType>(item) : nullptr;
    // The pop-up already shows the item that was clicked, so selectedEventDidChange() is called to
    // put the event's real type back.
    if (events.isEmpty() || !type) {
        // The management item chooses no type.
        selectedEventDidChange();
        return;
    }
    // With several events selected only the topmost one changes, the same whose type the pop-up
    // shows.
    events.first()->setConclusionType(type);
}

void PersonEditWidget::addEvent()
{
    if (!m_person || !m_person->isAlive())
        return;
    // Losing the focus ends a cell edit that is still open and stores its text before fetch()
    // renews the rows.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    PersonEvent *event = m_person->createNewPersonEvent();
    // The pending change is processed and the rows are fetched before the new event is looked up.
    // A row below zero means it is not in the table, and the selection then stays as it was.
    m_person->managedObjectContext()->processPendingChanges();
    m_personEvents->fetch();
    const int row = m_personEvents->rowOfObject(event);
    if (m_personEventsTableView && row >= 0)
        m_personEventsTableView->selectRow(row);
}

void PersonEditWidget::removeEvent()
{
    const QList<PersonEvent *> events = selectedEvents();
    if (events.isEmpty() || !m_person)
        return;
    // The action below captures the context, the person and the events but not this, so it can
    // still run when the popover is gone. The context is tested before the person is touched.
    QPointer<ManagedObjectContext> context = m_person->managedObjectContext();
    Person *person = m_person;
    // A single event is named in the question; several are given as a number.
    const QString message = events.size() == 1
        ? LF(TabbedEditWidgetKeys::TextTable, "_PersonEditWidget_RemoveEventAlertMessage",
            events.first()->objectDescription())
        : LF(TabbedEditWidgetKeys::TextTable, "_PersonEditWidget_RemoveEventsAlertMessage",
            int(events.size()));
    askBeforeDeleting(windowForSheet(), message,
        QString::fromLatin1(ApplicationKeys::SuppressDeletePersonEventAlertKey), [context, person, events] {
            if (!context || !person->isAlive())
                return;
            // The group makes the removal of several events one undo step. processPendingChanges()
            // runs before the group ends, so the changes it records belong to the same step.
            UndoManager *undo = context->undoManager();
            if (undo)
                undo->beginUndoGrouping();
            // Between question and answer an event may have been deleted or given to another
            // person; such an event is left alone.
            for (PersonEvent *event : events)
                if (event->isAlive() && event->person() == person)
                    person->removePersonEvent(event);
            context->processPendingChanges();
            if (undo)
                undo->endUndoGrouping();
        });
}

void PersonEditWidget::editEvent()
{
    // Read before close(), since the table and its selection may not be there afterwards.
    const QList<PersonEvent *> events = selectedEvents();
    if (events.isEmpty())
        return;
    QPointer<PersonEditWidget> self(this);
    close();
    if (!self)
        return;
    // The delegate is fetched anew for each event, because it can clear itself while it answers
    // the one before.
    for (PersonEvent *event : events)
        if (BaseTabbedEditWidgetDelegateProtocol *delegate = baseTabbedEditWidgetDelegate())
            delegate->baseTabbedEditWidgetRequestsEditForObject(this, event);
}

void PersonEditWidget::editEventTypes()
{
    ManagedObjectContext *context = managedObjectContext();
    // The menu's management item has no effect in a read-only database.
    if (!context || context->isReadOnly())
        return;
    auto *sheet = new EditConclusionTypesSheet(context, QStringLiteral("ConclusionPersonEventType"));
    sheet->openAsSheetModalForWindow(windowForSheet());
    // The open sheet holds itself; it goes once it has closed.
    sheet->release();
}

void PersonEditWidget::assignPlaceToEvent(QWidget *sender)
{
    const QList<PersonEvent *> events = selectedEvents();
    ManagedObjectContext *context = managedObjectContext();
    if (!context || events.isEmpty())
        return;
    auto *widget = new PlaceSelectionWidget(context);
    widget->setCommitTargetAndAction(this, &PersonEditWidget::placeSelectionWidgetDidCommit);
    widget->showAttachedToView(sender, QSizeF(350, 350), MinYEdge);
    // The popover starts with the place of the lowest selected event. If that one has none,
    // nothing is preselected, even when another selected event has a place.
    if (Place *place = events.last()->assignedPlace())
        widget->setSelectedPlaces({kvcVariant(place)});
}

void PersonEditWidget::placeSelectionWidgetDidCommit(BaseFloatingWidget *widget)
{
    auto *selection = qobject_cast<PlaceSelectionWidget *>(widget);
    const QVariantList places = selection ? selection->selectedPlaces() : QVariantList();
    // One place is assigned, so the last of several chosen ones counts. Without a choice the
    // events keep the place they have; this popover does not clear it.
    auto *place = places.isEmpty() ? nullptr : kvcObjectAs<Place>(places.last());
    if (!place)
        return;
    // The selection is read again at this moment, so the place goes to the events selected now and
    // not to those selected when the popover opened.
    for (PersonEvent *event : selectedEvents())
        event->setAssignedPlace(place);
}

// Notes

void PersonEditWidget::prepareNotes()
{
    // Sorted by creation date, the oldest note first.
    m_personNotes = new ManagementSheetObjectsModel(
        m_person->managedObjectContext(), QStringLiteral("Note"),
        [](ManagedObject *a, ManagedObject *b) {
            return static_cast<Note *>(a)->creationDate() < static_cast<Note *>(b)->creationDate();
        },
        this);
    Person *person = m_person;
    m_personNotes->setObjectsSource([person] { return asObjects(person->notes()); });
    // The column shows one line as a title; the full text is edited in the text view bound by
    // selectedNoteDidChange().
    m_personNotes->addColumn({text("_PersonEditWidget_NoteColumn"),
        [](ManagedObject *object, int role) -> QVariant {
            if (role == Qt::DisplayRole)
                return firstLine(static_cast<Note *>(object)->text());
            return QVariant();
        },
        {}, {}, {}});
    m_personNotes->fetch();
    if (m_personNotesTableView) {
        m_personNotesTableView->setModel(m_personNotes);
        m_personNotes->setSelectionModel(m_personNotesTableView->selectionModel());
        m_personNotesTableView->horizontalHeader()->setStretchLastSection(true);
        // Connected before the first row is selected, so that selection already binds the text
        // view.
        connect(m_personNotesTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PersonEditWidget::selectedNoteDidChange);
        if (m_personNotes->rowCount() > 0)
            m_personNotesTableView->selectRow(0);
    }
    if (m_addNoteButton)
        connect(m_addNoteButton, &QPushButton::clicked, this, &PersonEditWidget::addNote);
    if (m_removeNoteButton)
        connect(m_removeNoteButton, &QPushButton::clicked, this, &PersonEditWidget::removeNote);
    // Needed when the person has no notes: no row is selected then and no signal comes, yet the
    // text view and the remove button have to be disabled.
    selectedNoteDidChange();
}

void PersonEditWidget::selectedNoteDidChange()
{
    Note *note = nullptr;
    if (m_personNotesTableView) {
        const QModelIndexList rows = m_personNotesTableView->selectionModel()->selectedRows();
        if (!rows.isEmpty())
            note = dynamic_cast<Note *>(m_personNotes->objectAtRow(rows.last().row()));
    }
    if (m_noteTextView) {
        // The old binding goes first. Otherwise clear() would empty the text of the note shown
        // before, and not only the view.
        Binding::unbind(m_noteTextView, QStringLiteral("value"));
        if (note)
            Binding::bind(m_noteTextView, QStringLiteral("value"), note, QStringLiteral("text"));
        else
            m_noteTextView->clear();
        // Without a note the view is bound to nothing, so typing is prevented.
        m_noteTextView->setEnabled(note != nullptr);
    }
    if (m_removeNoteButton)
        m_removeNoteButton->setEnabled(note != nullptr);
}

void PersonEditWidget::addNote()
{
    if (!m_person || !m_person->isAlive())
        return;
    Note *note = m_person->createNote();
    m_person->managedObjectContext()->processPendingChanges();
    m_personNotes->fetch();
    const int row = m_personNotes->rowOfObject(note);
    // Selecting the row runs selectedNoteDidChange(), which binds the text view to the new note.
    // The focus is set after that, so typing goes into the new note at once.
    if (m_personNotesTableView && row >= 0)
        m_personNotesTableView->selectRow(row);
    if (m_noteTextView)
        m_noteTextView->setFocus();
}

void PersonEditWidget::removeNote()
{
    if (!m_person || !m_personNotesTableView)
        return;
    const QModelIndexList rows = m_personNotesTableView->selectionModel()->selectedRows();
    auto *note =
        rows.isEmpty() ? nullptr : dynamic_cast<Note *>(m_personNotes->objectAtRow(rows.last().row()));
    // A note is removed without a question, unlike events.
    if (note)
        m_person->removeNote(note);
}

// Media

void PersonEditWidget::prepareMedia()
{
    QWidget *container = m_mediaViewerContainer;
    // Created by its registered name. When there is no container or no viewer comes back, the tab
    // works without pictures and imagesViewer() has to be tested.
    if (container)
        m_imagesViewer = ClassRegistry::create<ImagesViewerOperations, QWidget *>(
            QStringLiteral("ImagesViewer"), container);
    // A viewer is made only when there is a container, so the container needs no further test in
    // this block.
    if (m_imagesViewer) {
        m_imagesViewerWidget = m_imagesViewer->viewerWidget();
        if (container->layout())
            container->layout()->addWidget(m_imagesViewerWidget);
        // Set before mediaDidChange() reports a number of pictures, since the viewer gets each
        // picture from this object.
        m_imagesViewer->setDataSource(this);
    }
    // Media are added here only through the program's adding controller, when it has one.
    const bool canAdd = ClassRegistry::canCreate<AddMediaControllerOperations, MediaContainer *, QWidget *,
        ManagedObjectContext *, QWidget *>(QStringLiteral("AddMediaController"));
    if (m_addMediaButton) {
        m_addMediaButton->setVisible(canAdd);
        connect(m_addMediaButton, &QPushButton::clicked, this, [this] { addNewMedia(m_addMediaButton); });
    }
    if (m_removeMediaButton)
        connect(m_removeMediaButton, &QPushButton::clicked, this, &PersonEditWidget::removeMedia);
    // A change of the relations and a change of the best picture both lead to mediaDidChange(),
    // which sets the whole row again.
    for (const char *key : {"mediaRelations", "findBestMediaPictureRepresentation"})
        m_mediaWatches.append(
            m_person->addObserver(QString::fromLatin1(key), this, [this] { mediaDidChange(); }));
    // The observers report later changes; this call shows the media the person has now.
    mediaDidChange();
}

QList<MediaRelation *> PersonEditWidget::mediaRelations() const
{
    if (!m_person || !m_person->isAlive())
        return {};
    // Deleted relations and those without a medium are left out. Every index used with the viewer
    // counts in this filtered list: with A, a deleted B, and C, the index of C is 1. Code that
    // takes an index must therefore look it up here and not in orderedMediaRelations().
    QList<MediaRelation *> relations;
    for (MediaRelation *relation : m_person->orderedMediaRelations())
        if (relation->isAlive() && relation->baseMedia())
            relations.append(relation);
    return relations;
}

void PersonEditWidget::mediaDidChange()
{
    // Documents' first pages arrive later; the row is loaded again when one does.
    for (int watch : std::as_const(m_pageWatches))
        KeyValueCoding::removeObserver(watch);
    m_pageWatches.clear();
    for (MediaRelation *relation : mediaRelations())
        if (auto *pdf = dynamic_cast<MediaPDF *>(relation->baseMedia()))
            m_pageWatches.append(pdf->addObserver(QStringLiteral("thumbnail"), this, [this] {
                // Queued because mediaDidChange() removes these very observers, which should not
                // happen inside the call of one of them.
                QMetaObject::invokeMethod(this, &PersonEditWidget::mediaDidChange, Qt::QueuedConnection);
            }));
    const qint32 count = qint32(mediaRelations().size());
    // Called even when the count has not changed, since this is what makes the viewer load the row
    // again.
    if (ImagesViewerOperations *viewer = imagesViewer())
        viewer->setNumberOfPictures(count);
    if (m_removeMediaButton)
        m_removeMediaButton->setEnabled(count > 0);
}

int PersonEditWidget::frontPictureIndex() const
{
    const ImagesViewerOperations *viewer = imagesViewer();
    // Without a viewer the index is -1, which removeMedia() turns away.
    return viewer ? viewer->frontPictureIndex() : -1;
}

void PersonEditWidget::addNewMedia(QWidget *sender)
{
    if (!m_person || !m_person->isAlive())
        return;
    // Made at the first click and kept. Later clicks open the same controller, which was given the
    // window and the sender of the first one.
    if (!m_addMediaController)
        m_addMediaController = ClassRegistry::create<AddMediaControllerOperations, MediaContainer *,
            QWidget *, ManagedObjectContext *, QWidget *>(QStringLiteral("AddMediaController"), m_person,
            windowForSheet(), m_person->managedObjectContext(), sender);
    if (m_addMediaController)
        m_addMediaController->open();
}

void PersonEditWidget::removeMedia()
{
    const QList<MediaRelation *> relations = mediaRelations();
    const int index = frontPictureIndex();
    // Covers a missing person too: mediaRelations() is empty then, so no index passes and m_person
    // is not touched below.
    if (index < 0 || index >= relations.size())
        return;
    m_person->removeMedia(relations.at(index)->baseMedia());
}

QImage PersonEditWidget::imageForIndex(qint32 index)
{
    const QList<MediaRelation *> relations = mediaRelations();
    if (index < 0 || index >= relations.size())
        return QImage();
    BaseMedia *media = relations.at(index)->baseMedia();
    // The thumbnail, made now when the workers have not made it yet (cheaper than the whole
    // picture); else the picture, or the kind's icon.
    QImage image = media->thumbnail();
    // Only a MediaPicture can make a small image on demand; other kinds go straight on to
    // picture().
    if (image.isNull())
        if (auto *picture = dynamic_cast<MediaPicture *>(media))
            image = picture->thumbnailWithSize(QSize(MediaThumbnails::edge, MediaThumbnails::edge));
    if (image.isNull())
        image = media->picture();
    return image.isNull() ? ListDisplayKeys::objectIcon(media) : image;
}

QString PersonEditWidget::labelForImageAtIndex(qint32 index)
{
    // A negative index stands for no picture at all and gets the placeholder text. An index past
    // the end gets an empty label.
    if (index < 0)
        return ApplicationTexts::mainTableText(QStringLiteral("_PersonEditWidget_NoMediaFound"));
    const QList<MediaRelation *> relations = mediaRelations();
    return index < relations.size() ? relations.at(index)->baseMedia()->title() : QString();
}

ImageLayer *PersonEditWidget::noImagesPresentSplashLayer()
{
    // Each call makes a new layer, and no pointer to it is kept here.
    auto *layer = new ImageLayer;
    layer->setImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("NoPictureIcon")));
    return layer;
}

void PersonEditWidget::imageAtIndexDoubleClicked(qint32 index)
{
    const QList<MediaRelation *> relations = mediaRelations();
    if (index < 0 || index >= relations.size())
        return;
    BaseMedia *media = relations.at(index)->baseMedia();
    QPointer<PersonEditWidget> self(this);
    // The delegate is asked while the popover is still open, the reverse of editEvent(). It may
    // destroy the popover while it answers, so close() runs only if the pointer is still set.
    if (BaseTabbedEditWidgetDelegateProtocol *delegate = baseTabbedEditWidgetDelegate())
        delegate->baseTabbedEditWidgetRequestsEditForObject(this, media);
    if (self)
        close();
}

QStringList PersonEditWidget::fileTypesForDragDropOnImagesViewer(QWidget *)
{
    return {QStringLiteral("text/uri-list")};
}

bool PersonEditWidget::areFilesNamesValidForDrop(const QStringList &paths, QWidget *)
{
    // Nothing to add (a drag of web addresses only) is no drop.
    if (!m_person || !m_person->isAlive() || paths.isEmpty())
        return false;
    // One file that cannot become a medium refuses the whole drop.
    for (const QString &path : paths)
        if (!m_person->canCreateNewMediaWithPath(path))
            return false;
    return true;
}

void PersonEditWidget::filesNamesDropped(const QStringList &paths, QWidget *viewer)
{
    // The whole list is tested again before the first medium is made, so one unsuitable file does
    // not leave half of a drop behind.
    if (!areFilesNamesValidForDrop(paths, viewer))
        return;
    for (const QString &path : paths)
        m_person->createNewMediaWithPath(path);
    // The changes are processed once for the whole drop and not after each file.
    m_person->managedObjectContext()->processPendingChanges();
}

// Bottom buttons and the person

void PersonEditWidget::addBottomButtons()
{
    // The calls to addBottomButton() are made in the order delete, to-do, edit.
    m_deletePersonButton = makeBottomButton("_PersonEditWidget_DeletePersonButton", "deletePersonButton",
        [this](QWidget *button) { deletePerson(button); });
    addBottomButton(m_deletePersonButton);
    // Left out when there is no living person to attach a to-do to.
    if (!objectsToAddToToDo().isEmpty())
        addBottomButton(makeBottomButton("_BaseTabbedEditWidget_AddToDoButton", "addToDoButton",
            [this](QWidget *button) { addToDo(button); }));
    m_editPersonButton = makeBottomButton(
        "_PersonEditWidget_EditPersonButton", "editPersonButton", [this](QWidget *) { editPerson(); });
    addBottomButton(m_editPersonButton);
}

void PersonEditWidget::widgetDidOpen()
{
    BaseTabbedEditWidget::widgetDidOpen();
    WidgetUsageStatistics::incrementCounterForStatsKey(QStringLiteral("PersonEditWidget"));
}

void PersonEditWidget::deletePerson(QWidget *sender)
{
    auto *alert = new AlertBoxWidget(250);
    // The tags tell the buttons apart: deletePersonWidgetDidCommit() goes on only for 10, so
    // Cancel with 0 changes nothing.
    alert->addButtonWithTitle(text("_PersonEditWidget_DeletePersonAlertBoxButton"), 10);
    alert->addButtonWithTitle(L("CoreCommon", "_Common_CancelButton"), 0);
    alert->setAlertTextHeadline(text("_PersonEditWidget_DeletePersonAlertBoxHeadline"));
    alert->setAlertTextString(text("_PersonEditWidget_DeletePersonAlertBoxInformative"));
    alert->setCommitTargetAndAction(this, [this](BaseFloatingWidget *widget) {
        deletePersonWidgetDidCommit(static_cast<AlertBoxWidget *>(widget));
    });
    m_deletePersonAlert = alert;
    alert->showAttachedToView(sender, QSizeF(), MinYEdge);
}

void PersonEditWidget::deletePersonWidgetDidCommit(AlertBoxWidget *alert)
{
    if (!alert)
        return;
    alert->close();
    if (alert->lastButtonClickedTag() != 10 || !m_person || !m_person->isAlive())
        return;
    QPointer<PersonEditWidget> self(this);
    // Person and context are held in local pointers because both are still used after the person
    // has been removed.
    Person *person = m_person;
    ManagedObjectContext *context = person->managedObjectContext();
    context->removePerson(person, true);
    // The removal is processed before the delegate hears of it, so a delegate that reloads its
    // data finds the person gone.
    context->processPendingChanges();
    if (BaseTabbedEditWidgetDelegateProtocol *delegate = baseTabbedEditWidgetDelegate())
        delegate->baseTabbedEditWidgetDidDeleteObject(this, person);
    // The delegate may already have destroyed the popover while it answered.
    if (self)
        close();
}

void PersonEditWidget::editPerson()
{
    BaseTabbedEditWidgetDelegateProtocol *delegate = baseTabbedEditWidgetDelegate();
    if (!delegate || !m_person || !m_person->isAlive())
        return;
    QPointer<PersonEditWidget> self(this);
    close();
    // The delegate is read again because it may have cleared itself while the popover closed; the
    // pointer tested at the top could be out of date.
    if (self && baseTabbedEditWidgetDelegate())
        baseTabbedEditWidgetDelegate()->baseTabbedEditWidgetRequestsEditForObject(this, m_person);
}
