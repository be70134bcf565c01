/*
 * Builds the popovers that edit a citation's qualities, a container's notes, a container's
 * citations and a record's reference numbers, and makes the source picker. Each constructor fills
 * a content widget, passes it to setContentView and ties the controls to the model. Form controls
 * write through Binding, so they need no save step, while the two lists are rebuilt from the model
 * whenever their ObjectsChangeObserver reports a change. List items carry their model object under
 * Qt::UserRole, which is how a selection leads back to it. The edited object is a raw pointer that
 * turns null when its database goes, so later calls test it first.
 */
#include "app/EditSheets/SharedContent/CitationWidgets.h"

#include "app/Controls/WidgetUsageStatistics.h"
#include "app/ManagementSheets/ModelMenuItem.h"
#include "app/ManagementSheets/ValueMenus.h"

#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/NoteContainer.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_SourcesContentView.h"
#include "platform/ClassRegistry.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/Widgets/Binding.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const char textTable[] = "SharedEditSheetContentSubViews";

QString text(const char *key)
{
    return L(textTable, key);
}

// A pop-up with the items of a value menu, each item's data its tag, bound to the key.
QComboBox *popUpFromMenu(QMenu *menu, QWidget *parent, KeyValueCoding *object, const QString &key)
{
    // The menu only supplies the entries and is deleted when this function returns, so text and
    // tag are copied into the pop-up before that.
    std::unique_ptr<QMenu> owned(menu);
    auto *popUp = new QComboBox(parent);
    popUp->setObjectName(key);
    for (QAction *item : menu->actions())
        if (!item->isSeparator())
            popUp->addItem(item->text(), ModelMenuItem::tag(item));
    // The binding comes after the items, so the object's current tag has an item to match. Without
    // an object the pop-up is filled but bound to nothing.
    if (object)
        Binding::bind(popUp, QStringLiteral("selectedTag"), object, key);
    return popUp;
}

} // namespace

namespace {
// A popover can outlive its database (the window closed while it shows): it lets go of its object
// and closes while the object still exists.
template<class T>
void letGoWhenTheDatabaseGoes(BaseFloatingWidget *widget, T *&object)
{
    // T may be a container interface rather than a ManagedObject, hence the dynamic cast. An
    // object that is no managed object, or that has no context, gets no connection.
    auto *managed = dynamic_cast<ManagedObject *>(object);
    ManagedObjectContext *context = managed ? managed->managedObjectContext() : nullptr;
    if (!context)
        return;
    // The lambda holds a reference to the caller's pointer, so constructors must pass their
    // member, never the constructor parameter, which is gone by the time the signal comes. Naming
    // the widget as the receiver ends the connection with the widget, so the reference is not used
    // after it. close() runs before the pointer is cleared, so code that runs on closing still
    // finds the object.
    QObject::connect(context, &ManagedObjectContext::willBeDestroyed, widget, [widget, &object] {
        widget->close();
        object = nullptr;
    });
}
} // namespace

SourceRelationCertaintySettingsWidget::SourceRelationCertaintySettingsWidget(
    SourceRelation *relation, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_sourceRelation(relation)
{
    letGoWhenTheDatabaseGoes(this, m_sourceRelation);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("SourceRelationCertaintySettingsWidgetContent"));
    auto *form = new QFormLayout(content);
    form->setContentsMargins(12, 12, 12, 12);
    m_quality = popUpFromMenu(
        SourceRelationMenus::sourceRelationQualityMenu(), content, relation, QStringLiteral("qualitySource"));
    m_information = popUpFromMenu(SourceRelationMenus::sourceRelationInformationMenu(), content, relation,
        QStringLiteral("qualityInformation"));
    m_evidence = popUpFromMenu(SourceRelationMenus::sourceRelationEvidenceMenu(), content, relation,
        QStringLiteral("qualityEvidence"));
    form->addRow(text("_CertaintyWidget_SourceLabel"), m_quality);
    form->addRow(text("_CertaintyWidget_InformationLabel"), m_information);
    form->addRow(text("_CertaintyWidget_EvidenceLabel"), m_evidence);
    // The width is at least 320 and the height is left to the layout: a hint of 250 by 110 becomes
    // 320 by 110, and one 400 wide stays 400.
    content->resize(content->sizeHint().expandedTo(QSize(320, 0)));
    setContentView(content);
}

SourceRelationCertaintySettingsWidget::~SourceRelationCertaintySettingsWidget()
{
    // The content may already be gone, so it is tested before the bindings between its pop-ups and
    // the citation are released.
    if (QWidget *content = contentView())
        Binding::unbindAll(content);
}

NotesWidget::NotesWidget(NoteContainer *noteContainer, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_noteContainer(noteContainer)
{
    letGoWhenTheDatabaseGoes(this, m_noteContainer);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("NotesWidgetContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(10, 10, 10, 10);
    m_list = new QListWidget(content);
    m_list->setObjectName(QStringLiteral("notesList"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMaximumHeight(110);
    m_textView = new QPlainTextEdit(content);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setPlaceholderText(Note::placeholderText());
    auto *buttons = new QHBoxLayout;
    m_addButton = new QPushButton(text("_NotesWidget_AddNote"), content);
    m_deleteButton = new QPushButton(text("_NotesWidget_DeleteNote"), content);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    column->addWidget(m_list);
    column->addWidget(m_textView, 1);
    column->addLayout(buttons);
    content->resize(340, 300);
    setContentView(content);
    connect(m_addButton, &QPushButton::clicked, this, &NotesWidget::addNote);
    connect(m_deleteButton, &QPushButton::clicked, this, &NotesWidget::deleteNote);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &NotesWidget::showSelectedNote);
    // The observer has to exist before the first reload, because reloadNotes hands it the objects
    // to watch.
    m_observer = new ObjectsChangeObserver(
        this, [this](ManagedObject *, const QString &) { reloadNotes(); }, this);
    reloadNotes();
    // Choosing a row here emits the selection signal, which brings the first note's text into the
    // text view through showSelectedNote.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

NotesWidget::~NotesWidget()
{
    if (m_textView)
        Binding::unbindAll(m_textView);
}

// Rebuilds the list from the container and makes the same note current again, so it can run at any
// time, even between two keystrokes in the text view.
void NotesWidget::reloadNotes()
{
    if (!m_list)
        return;
    // Clearing the list deletes its items, so the current note is remembered beforehand.
    const QVariant current = m_list->currentItem() ? m_list->currentItem()->data(Qt::UserRole) : QVariant();
    // Keeps showSelectedNote from running against a half-filled list, where it could unbind the
    // note being typed in. It is called once at the end instead.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    QList<ManagedObject *> watched;
    if (m_noteContainer && m_noteContainer->isAlive()) {
        watched.append(m_noteContainer);
        for (Note *note : m_noteContainer->notes()) {
            watched.append(note);
            // A row shows the first line of its note: "Born 1820\nin the north" appears as "Born
            // 1820". An empty note shows the placeholder text.
            auto *item =
                new QListWidgetItem(note->text().isEmpty() ? Note::placeholderText()
                                                           : note->text().section(QLatin1Char('\n'), 0, 0),
                    m_list);
            item->setData(Qt::UserRole, kvcVariant(note));
            if (kvcObject(current) == note)
                m_list->setCurrentItem(item);
        }
    }
    // The watched set is renewed with each reload, so a note added since the last one is followed
    // too. The container matters for its "notes" key and the notes for "text".
    m_observer->setObjectsToObserve(watched, {QStringLiteral("notes"), QStringLiteral("text")});
    m_deleteButton->setEnabled(m_list->count() > 0);
    showSelectedNote();
}

void NotesWidget::showSelectedNote()
{
    if (!m_textView)
        return;
    Note *note =
        m_list->currentItem() ? kvcObjectAs<Note>(m_list->currentItem()->data(Qt::UserRole)) : nullptr;
    // Typing changes the note's text, which sets off a reload that ends up here again. Staying
    // with the binding that already serves this note keeps the text view from being bound anew,
    // and its cursor from being disturbed, at each keystroke. The stored address is only compared,
    // never followed.
    Binding *binding = Binding::binding(m_textView, QStringLiteral("value"));
    if (note && binding && binding->property("kwNote").value<void *>() == note)
        return;
    Binding::unbind(m_textView, QStringLiteral("value"));
    // Written at every keystroke: a popover closed by a click elsewhere ends no editing.
    BindingOptions continuous;
    continuous.continuouslyUpdatesValue = true;
    m_textView->setEnabled(note);
    if (!note) {
        // Clearing is done only after the unbinding above; with the old binding still writing
        // continuously, the empty text would go into the previous note.
        m_textView->clear();
        return;
    }
    // Marks the binding with its note for the comparison at the top of this method.
    if (Binding *bound =
            Binding::bind(m_textView, QStringLiteral("value"), note, QStringLiteral("text"), continuous))
        bound->setProperty("kwNote", QVariant::fromValue(static_cast<void *>(note)));
}

void NotesWidget::addNote()
{
    if (!m_noteContainer || !m_noteContainer->isAlive())
        return;
    Note *note = m_noteContainer->createNote();
    // Reloads directly, so the loop below finds a row for the new note no matter when the observer
    // reports the change.
    reloadNotes();
    for (int row = 0; row < m_list->count(); ++row)
        if (kvcObject(m_list->item(row)->data(Qt::UserRole)) == note)
            m_list->setCurrentRow(row);
    m_textView->setFocus();
    // With everything selected, the first keystroke replaces whatever text the new note starts
    // with.
    m_textView->selectAll();
}

void NotesWidget::deleteNote()
{
    if (!m_noteContainer || !m_list)
        return;
    // When nothing is selected, the current row stands in for the selection; with neither, nothing
    // is deleted.
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    QListWidgetItem *last = selected.isEmpty() ? m_list->currentItem() : selected.last();
    Note *note = last ? kvcObjectAs<Note>(last->data(Qt::UserRole)) : nullptr;
    if (!note)
        return;
    // The text view lets go of its note before the removal, so it cannot write into a note that is
    // being removed. The reload then binds the current note again, or leaves the view empty and
    // disabled when the current note was the one removed.
    Binding::unbind(m_textView, QStringLiteral("value"));
    m_noteContainer->removeNote(note);
    reloadNotes();
}

BaseFloatingWidget *makeSourceSelectionWidget(ManagedObjectContext *context)
{
    const QString name = QString::fromLatin1(SharedContentKeys::SourceSelectionWidgetClassName);
    // Prefers a registered constructor that takes the context and falls back to one without
    // arguments. In the second case the property set below is what gives the picker its context.
    BaseFloatingWidget *picker = ClassRegistry::canCreate<BaseFloatingWidget, ManagedObjectContext *>(name)
        ? ClassRegistry::create<BaseFloatingWidget, ManagedObjectContext *>(name, context)
        : ClassRegistry::create<BaseFloatingWidget>(name);
    // Set only as a property: any other key would land in the picker's settings.
    if (picker && picker->metaObject()->indexOfProperty("managedObjectContext") >= 0)
        picker->setProperty("managedObjectContext", QVariant::fromValue<QObject *>(context));
    return picker;
}

SourceRelationsWidget::SourceRelationsWidget(SourceContainer *sourceContainer, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_sourceContainer(sourceContainer)
{
    letGoWhenTheDatabaseGoes(this, m_sourceContainer);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("SourceRelationsWidgetContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(10, 10, 10, 10);
    m_tableView = new QListWidget(content);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_addButton = new QPushButton(text("_SourceRelationsWidget_AddSource"), content);
    column->addWidget(m_tableView, 1);
    column->addWidget(m_addButton, 0, Qt::AlignLeft);
    content->resize(320, 240);
    setContentView(content);
    connect(m_addButton, &QPushButton::clicked, this, [this] { addSource(m_addButton); });
    connect(
        m_tableView, &QListWidget::itemDoubleClicked, this, &SourceRelationsWidget::tableViewDoubleClicked);
    // As in the notes popover, the observer comes first because the reload registers the watched
    // objects with it.
    m_observer = new ObjectsChangeObserver(
        this, [this](ManagedObject *, const QString &) { reloadSourceRelations(); }, this);
    reloadSourceRelations();
}

SourceRelationsWidget::~SourceRelationsWidget()
{
    // A picker reports its choice to this popover, so it is closed along with it.
    if (m_currentSourceSelectionWidget)
        m_currentSourceSelectionWidget->close();
}

void SourceRelationsWidget::reloadSourceRelations()
{
    m_tableView->clear();
    QList<ManagedObject *> watched;
    if (m_sourceContainer && m_sourceContainer->isAlive()) {
        watched.append(m_sourceContainer);
        for (SourceRelation *relation : m_sourceContainer->sourceRelations()) {
            Source *source = relation->source();
            watched.append(relation);
            // A source titled "Parish register" cited with page "12" reads "Parish register, 12";
            // without a page only the title is shown.
            QString line = source ? source->title() : QString();
            if (!relation->page().isEmpty())
                line += QStringLiteral(", ") + relation->page();
            auto *item = new QListWidgetItem(line, m_tableView);
            item->setData(Qt::UserRole, kvcVariant(relation));
        }
    }
    // The container is watched for citations added or removed, the citations for their page.
    m_observer->setObjectsToObserve(watched, {QStringLiteral("sourceRelations"), QStringLiteral("page")});
    if (m_tableView->count() == 0) {
        auto *empty = new QListWidgetItem(
            text("_SourceRelationsWidget_NoSourcesFoundInformative")
                .arg(m_sourceContainer ? m_sourceContainer->objectDescription() : QString()),
            m_tableView);
        // Without flags the informative row cannot be selected, so selectedSourceRelation answers
        // none while the list has no citations.
        empty->setFlags(Qt::NoItemFlags);
    }
}

SourceRelation *SourceRelationsWidget::selectedSourceRelation() const
{
    const QList<QListWidgetItem *> selected =
        m_tableView ? m_tableView->selectedItems() : QList<QListWidgetItem *>();
    auto *relation =
        selected.isEmpty() ? nullptr : kvcObjectAs<SourceRelation>(selected.last()->data(Qt::UserRole));
    // A row can still name a citation that has since been deleted, so only a live one is answered.
    return relation && relation->isAlive() ? relation : nullptr;
}

void SourceRelationsWidget::tableViewDoubleClicked()
{
    // Commits only while a live citation is chosen, so whoever receives the commit can read it
    // from selectedSourceRelation.
    if (selectedSourceRelation())
        commit();
}

void SourceRelationsWidget::addSource(QWidget *sender)
{
    ManagedObjectContext *context = m_sourceContainer ? m_sourceContainer->managedObjectContext() : nullptr;
    // One picker at a time; a closed one no longer counts.
    if ((m_currentSourceSelectionWidget && m_currentSourceSelectionWidget->isOpen()) || !context)
        return;
    BaseFloatingWidget *picker = makeSourceSelectionWidget(context);
    if (!picker)
        return;
    // The commit target is set before the picker shows, so no choice can be made without a
    // receiver.
    picker->setCommitTargetAndAction(this, &SourceRelationsWidget::sourceSelectionWidgetDidCommit);
    m_currentSourceSelectionWidget = picker;
    // Without a sender the picker is attached to this popover's own content.
    picker->showAttachedToView(sender ? sender : contentView(), QSizeF(), MaxYEdge);
}

void SourceRelationsWidget::sourceSelectionWidgetDidCommit(BaseFloatingWidget *widget)
{
    if (!widget || !m_sourceContainer || !m_sourceContainer->isAlive())
        return;
    // The choice is read by key, so this code needs no knowledge of the picker's class. Entries
    // that are not live sources are skipped. The list is not reloaded here: the observer follows
    // the container's "sourceRelations" key.
    for (const QVariant &entry : widget->valueForKey(QStringLiteral("selectedSources")).toList())
        if (auto *source = kvcObjectAs<Source>(entry); source && source->isAlive())
            source->addObjectToSource(m_sourceContainer);
}

ReferenceNumbersWidget::ReferenceNumbersWidget(BaseObject *object, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_object(object)
{
    letGoWhenTheDatabaseGoes(this, m_object);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ReferenceNumbersWidgetContent"));
    auto *form = new QFormLayout(content);
    form->setContentsMargins(12, 12, 12, 12);
    // Each key names both the field and the property it is bound to, so a further number needs
    // only another row here.
    const struct
    {
        const char *key;
        const char *label;
    } rows[] = {{"referenceNumberID", "_ReferenceNumbersWidget_ReferenceNumber"},
        {"ancestralFileNumberID", "_ReferenceNumbersWidget_AncestralFileNumber"}};
    for (const auto &row : rows) {
        auto *field = new QLineEdit(content);
        field->setObjectName(QLatin1String(row.key));
        // Without an object the fields still appear, but are bound to nothing.
        if (object)
            Binding::bind(field, QStringLiteral("value"), object, QLatin1String(row.key));
        form->addRow(text(row.label), field);
        m_fields.append(field);
    }
    content->resize(content->sizeHint().expandedTo(QSize(300, 0)));
    setContentView(content);
}

ReferenceNumbersWidget::~ReferenceNumbersWidget()
{
    // Releases the fields' bindings to the record, provided the content still exists.
    if (QWidget *content = contentView())
        Binding::unbindAll(content);
}

// Answers the fields in the order of the constructor's table, leaving out those already destroyed.
QList<QLineEdit *> ReferenceNumbersWidget::fields() const
{
    QList<QLineEdit *> fields;
    for (const QPointer<QLineEdit> &field : m_fields)
        if (field)
            fields.append(field);
    return fields;
}

// Each popover counts one use under its class name when it shows.
void SourceRelationCertaintySettingsWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}

void NotesWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}

void SourceRelationsWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}

void ReferenceNumbersWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}
