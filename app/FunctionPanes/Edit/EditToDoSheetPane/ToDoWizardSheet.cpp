/*
 * Offers five check boxes and makes a to-do for records that lack the ticked data. The create
 * button leads to create(), which reads the boxes, calls createToDos and closes the sheet.
 * createToDos first collects the object sets of the existing to-dos as keys, then walks persons
 * and families and passes each gap to createToDoForObjects, which adds its key to the same set.
 * That shared set keeps a record from getting a second to-do, both across runs and within one.
 */
#include "app/FunctionPanes/Edit/EditToDoSheetPane/ToDoWizardSheet.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/SheetControls.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/Entities/ToDoRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/ClassRegistry.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

KW_REGISTER_CLASS(ToDoWizardSheet, BaseSheet, ManagedObjectContext *)

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}
} // namespace

ToDoWizardSheet::ToDoWizardSheet(ManagedObjectContext *context, QObject *parent)
    : BaseSheet(parent)
    , m_context(context)
{
    init();
}

QString ToDoWizardSheet::titleForHeader() const
{
    return text("_ToDosWizardDialog_Title");
}

// Builds the message, the boxes and the hidden busy indicator, then the bottom bar. The boxes must
// exist before updateButton is connected and run, because it reads all five without a null check.
QWidget *ToDoWizardSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 12);
    auto *message = new QLabel(text("_ToDosWizardDialog_Message"), view);
    message->setWordWrap(true);
    layout->addWidget(message);
    const auto box = [&](const char *key, const char *name) {
        auto *checkBox = new QCheckBox(text(key), view);
        checkBox->setObjectName(QLatin1String(name));
        layout->addWidget(checkBox);
        return checkBox;
    };
    m_checkBoxForMissingNames = box("_ToDosWizardDialog_MissingNames", "checkBoxForMissingNames");
    m_checkBoxForMissingBirthDates =
        box("_ToDosWizardDialog_MissingBirthDates", "checkBoxForMissingBirthDates");
    m_checkBoxForMissingChristeningDates =
        box("_ToDosWizardDialog_MissingChristeningDates", "checkBoxForMissingChristeningDates");
    m_checkBoxForMissingDeathDates =
        box("_ToDosWizardDialog_MissingDeathDates", "checkBoxForMissingDeathDates");
    m_checkBoxForMissingMarriageDates =
        box("_ToDosWizardDialog_MissingMarriageDates", "checkBoxForMissingMarriageDates");
    m_progressIndicator = SheetControls::busyIndicator(view, QStringLiteral("progressIndicator"));
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);
    layout->addStretch();

    // A plain local receives the button, since the bar's out parameter cannot write into the
    // QPointer member.
    QPushButton *createButton = nullptr;
    QWidget *bar = SheetControls::cancelAndConfirmBar(
        this, text("_ToDosWizardDialog_CreateButton"), QStringLiteral("createButton"), 460, &createButton);
    m_createButton = createButton;
    // Creating with no box ticked makes nothing; the button waits for a tick.
    const auto updateButton = [this] {
        if (!m_createButton)
            return;
        m_createButton->setEnabled(m_checkBoxForMissingNames->isChecked()
            || m_checkBoxForMissingBirthDates->isChecked()
            || m_checkBoxForMissingChristeningDates->isChecked()
            || m_checkBoxForMissingDeathDates->isChecked() || m_checkBoxForMissingMarriageDates->isChecked());
    };
    for (QCheckBox *checkBox : {m_checkBoxForMissingNames.data(), m_checkBoxForMissingBirthDates.data(),
             m_checkBoxForMissingChristeningDates.data(), m_checkBoxForMissingDeathDates.data(),
             m_checkBoxForMissingMarriageDates.data()})
        connect(checkBox, &QCheckBox::toggled, this, updateButton);
    // No toggled signal has come yet, so the first state is set by hand: the boxes start unticked
    // and the button starts disabled.
    updateButton();
    connect(m_createButton, &QPushButton::clicked, this, &ToDoWizardSheet::create);
    setBottomBarContentView(bar);
    view->resize(460, 250);
    return view;
}

void ToDoWizardSheet::create()
{
    if (m_progressIndicator) {
        m_progressIndicator->show();
        // The run below blocks the event loop, so the indicator would not be painted without this
        // call. User input is held back meanwhile, so a second click cannot start create() again
        // from here.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // A box that does not exist counts as unticked.
    createToDos(m_checkBoxForMissingNames && m_checkBoxForMissingNames->isChecked(),
        m_checkBoxForMissingBirthDates && m_checkBoxForMissingBirthDates->isChecked(),
        m_checkBoxForMissingChristeningDates && m_checkBoxForMissingChristeningDates->isChecked(),
        m_checkBoxForMissingDeathDates && m_checkBoxForMissingDeathDates->isChecked(),
        m_checkBoxForMissingMarriageDates && m_checkBoxForMissingMarriageDates->isChecked());
    if (m_progressIndicator)
        m_progressIndicator->hide();
    close(m_createButton);
}

// Turns a set of objects into bytes that compare equal for the same objects in any order. With
// 8-byte pointers, objects at 0x20, 0x10 and 0x20 become 0x10, 0x20 and a 16-byte key, the same as
// for 0x10 and 0x20 alone. The key holds addresses, so it means something only while those objects
// exist and must not be stored. An empty list gives an empty key.
QByteArray ToDoWizardSheet::keyForObjects(const QList<BaseObject *> &objects)
{
    QList<quintptr> pointers;
    pointers.reserve(objects.size());
    for (BaseObject *object : objects)
        pointers.append(quintptr(object));
    // Sorting must come before std::unique, which removes only neighbouring duplicates.
    std::sort(pointers.begin(), pointers.end());
    pointers.erase(std::unique(pointers.begin(), pointers.end()), pointers.end());
    // QByteArray copies the bytes, so the key outlives the local list.
    return QByteArray(
        reinterpret_cast<const char *>(pointers.constData()), pointers.size() * qsizetype(sizeof(quintptr)));
}

void ToDoWizardSheet::collectExistingToDos()
{
    // Starts from nothing, so keys of to-dos that were deleted or undone since the last collection
    // do not block new ones.
    m_existingAssignments.clear();
    m_collected = true;
    if (!m_context)
        return;
    // Straight from the assignments: a to-do's own list of its objects builds a set each time.
    QList<BaseObject *> objects;
    for (ToDo *toDo : m_context->allToDosInContext()) {
        objects.clear();
        for (ToDoRelation *relation : toDo->toDoRelations()) {
            // Assignments without an object are left out. A to-do with no objects at all adds the
            // empty key, after which createToDoForObjects refuses an empty list.
            if (BaseObject *object = relation->baseObject())
                objects.append(object);
        }
        m_existingAssignments.insert(keyForObjects(objects));
    }
}

bool ToDoWizardSheet::createToDoForObjects(
    const QList<BaseObject *> &objects, const QString &title, qint32 type, qint32 priority, qint32 status)
{
    if (!m_context)
        return false;
    // Collects only if no collection has been made yet, for callers that come here directly;
    // createToDos has already done it by now.
    if (!m_collected)
        collectExistingToDos();
    const QByteArray key = keyForObjects(objects);
    // Only the assigned objects count: any to-do of exactly these records is one already.
    if (m_existingAssignments.contains(key))
        return false;
    ToDo *toDo = m_context->createNewToDo();
    if (!toDo)
        return false;
    toDo->addObjectsToToDo(objects);
    toDo->setTitle(title);
    toDo->setType(type);
    toDo->setPriority(priority);
    toDo->setStatus(status);
    // Recorded at once, so the next request for the same objects finds this to-do without a new
    // collection.
    m_existingAssignments.insert(key);
    return true;
}

// A record gets at most one to-do per run, from the first check that applies, in the order birth,
// death, name, christening. With birthDates and names ticked, a person without birth date and
// names gets the birth date to-do; the name check then finds the key and makes nothing, so the
// count rises by 1, not 2.
int ToDoWizardSheet::createToDos(
    bool names, bool birthDates, bool christeningDates, bool deathDates, bool marriageDates)
{
    if (!m_context)
        return 0;
    // The to-dos of the database now, and those made below as they come.
    collectExistingToDos();
    // One step of Undo takes the whole run back.
    UndoManager *undo = m_context->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    int created = 0;
    // Each title text is looked up once; a record that has its to-do costs no text at all.
    QHash<const char *, QString> formats;
    const auto make = [&](BaseObject *object, const char *key, const auto &name) {
        // createToDoForObjects makes the same check, but only after its title argument is built.
        // Asking here first, and taking the name as a function, avoids that work for records
        // already covered.
        if (m_existingAssignments.contains(keyForObjects({object})))
            return;
        auto format = formats.find(key);
        if (format == formats.end())
            format = formats.insert(key, ApplicationTexts::mainTableText(QLatin1String(key)));
        if (createToDoForObjects({object}, format->arg(name()), toDoType, toDoPriority, toDoStatus))
            ++created;
    };
    if (names || birthDates || christeningDates || deathDates) {
        const QString christening = QString::fromLatin1(ModelKeys::PersonEventChristeningIdentifier);
        for (Person *person : m_context->allPersonsInContext()) {
            if (birthDates && person->birthDate().isEmpty())
                make(person, "_ToDosWizardDialog_MissingBirthDate", [person] { return person->fullName(); });
            // A missing death date counts only for persons not marked as living.
            if (deathDates && person->deathDate().isEmpty() && !person->isLiving())
                make(person, "_ToDosWizardDialog_MissingDeathDate", [person] { return person->fullName(); });
            // One of the two names is enough; only a person with neither counts as nameless.
            if (names && person->lastName().isEmpty() && person->firstName().isEmpty())
                make(person, "_ToDosWizardDialog_MissingName", [person] { return person->fullName(); });
            if (christeningDates) {
                // Both a missing christening event and one without a date count as a gap.
                const PersonEvent *event = person->firstEventWithIdentifier(christening);
                if (!event || event->date().isEmpty())
                    make(person, "_ToDosWizardDialog_MissingChristeningDate",
                        [person] { return person->fullName(); });
            }
        }
    }
    if (marriageDates) {
        // A family is an object of its own, so its key differs from those of its members and their
        // to-dos do not stand in its way.
        for (Family *family : m_context->allFamiliesInContext()) {
            if (family->marriageDate().isEmpty())
                make(family, "_ToDosWizardDialog_MissingMarriageDate",
                    [family] { return family->familyName(); });
        }
    }
    // Closes the group opened above, even when nothing was made. The two calls must stay paired,
    // so no return may be put between them. The name is set while the group is still open.
    if (undo) {
        undo->setActionName(text("_ToDosWizardDialog_Title"));
        undo->endUndoGrouping();
    }
    return created;
}
