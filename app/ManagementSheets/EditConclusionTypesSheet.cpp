/*
 * Runs a sheet that lists the conclusion types of one entity on the left and edits the selected
 * one on the right. The table's selection is the shared state: the handlers ask
 * selectedConclusionType() for their target, and selectionChanged() copies that type into the
 * fields and decides which controls are enabled. Edits travel the other way, from a finished
 * field, a chosen file or a drop into the type, and the model's signals then refresh the controls.
 * Adding, removing and resetting also have the context process its pending changes at once.
 */
#include "app/ManagementSheets/EditConclusionTypesSheet.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QCollator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(EditConclusionTypesSheet, BaseSheet, ManagedObjectContext *, QString)

namespace {
QString text(const QString &key)
{
    return ApplicationTexts::mainTableText(key);
}

QString text(const char *key)
{
    return text(QLatin1String(key));
}

QString common(const char *key)
{
    return L(QStringLiteral("CoreCommon"), QLatin1String(key));
}

// Pictures larger than this are not icons; they are not even read.
constexpr qint64 maxIconFileBytes = 20 * 1024 * 1024;

// A user of a type as the removal question names it: the event or fact with its person or family,
// since the event alone would only repeat the type's name.
QString describeUser(const ManagedObject *object)
{
    // Only a BaseObject can describe itself; other managed objects are named by their entity.
    const auto *base = dynamic_cast<const BaseObject *>(object);
    const QString description = base ? base->objectDescription() : object->entityName();
    const BaseObject *owner = nullptr;
    if (const auto *event = dynamic_cast<const PersonEvent *>(object))
        owner = event->person();
    else if (const auto *event = dynamic_cast<const FamilyEvent *>(object))
        owner = event->family();
    else if (const auto *fact = dynamic_cast<const PersonFact *>(object))
        owner = fact->person();
    const QString ownerDescription = owner ? owner->objectDescription() : QString();
    // An event or fact without an owner, or whose owner has an empty description, is listed by its
    // own description alone.
    if (ownerDescription.isEmpty())
        return description;
    return text("_EditConclusionTypesSheet_AssociatedObjectFormat").arg(description, ownerDescription);
}

// The constructor accepts any string. This test decides whether manuallyCreateContentView() hands
// the name on to the list model, so a new kind has to be added here as well as in
// addConclusionType().
bool isKnownEntityName(const QString &name)
{
    return name == QLatin1String("ConclusionPersonEventType")
        || name == QLatin1String("ConclusionFamilyEventType")
        || name == QLatin1String("ConclusionPersonFactType");
}
} // namespace

EditConclusionTypesSheet::EditConclusionTypesSheet(
    ManagedObjectContext *context, const QString &conclusionTypeEntityName, QObject *parent)
    : BaseManagementSheet(context, parent)
    , m_managedObjectContext(context)
    , m_conclusionTypeEntityName(conclusionTypeEntityName)
{
    // Called from this constructor's body, when the members above are set and virtual calls
    // already reach this class's overrides; during the base constructor they would not.
    init();
}

EditConclusionTypesSheet::~EditConclusionTypesSheet()
{
    // This object is the delegate of both widgets, so any widget that still exists is detached
    // before the sheet goes. The members are QPointers and read as null if the widgets were
    // destroyed first.
    if (m_conclusionTypesTableView)
        m_conclusionTypesTableView->setKeyboardDelegate(nullptr);
    if (m_iconImageView)
        m_iconImageView->setDropTargetImageViewDelegate(nullptr);
}

QString EditConclusionTypesSheet::titleForHeader() const
{
    // The key ends in the entity name, for example
    // "_EditConclusionTypesSheet_Title_ConclusionPersonFactType", so each kind needs its own entry
    // in the text table.
    return text(QStringLiteral("_EditConclusionTypesSheet_Title_") + m_conclusionTypeEntityName);
}

QWidget *EditConclusionTypesSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->resize(900, 462);
    auto *columns = new QHBoxLayout(view);
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(16);

    // The model can sort long after this function has returned, so the comparison shares ownership
    // of the collator instead of referring to a local.
    auto collator = std::make_shared<QCollator>();
    m_conclusionTypesArrayController = new ManagementSheetObjectsModel(
        m_managedObjectContext,
        isKnownEntityName(m_conclusionTypeEntityName) ? m_conclusionTypeEntityName : QString(),
        [collator](ManagedObject *a, ManagedObject *b) {
            // These casts, like those in the columns below, are unchecked: they rely on the model
            // holding nothing but ConclusionType objects.
            return collator->compare(static_cast<ConclusionType *>(a)->localizedTypeNameStringForDisplay(),
                       static_cast<ConclusionType *>(b)->localizedTypeNameStringForDisplay())
                < 0;
        },
        this);
    ManagementSheetObjectsModel::Column name;
    name.title = text("_EditConclusionTypesSheet_NameColumn");
    // Answers for one cell and one role at a time; an invalid QVariant leaves that role to the
    // view's default.
    name.data = [](ManagedObject *object, int role) -> QVariant {
        auto *type = static_cast<ConclusionType *>(object);
        if (role == Qt::DisplayRole)
            return type->localizedTypeNameStringForDisplay();
        if (role == Qt::DecorationRole) {
            // The icon is fitted into 16 by 16 with its proportions kept, so a 64 by 32 picture is
            // shown as 16 by 8.
            const QImage icon = type->platformIcon();
            return icon.isNull() ? QVariant()
                                 : QVariant(QPixmap::fromImage(
                                     icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        // Disabled types stay in this list, greyed, whereas ConclusionTypeMenus leaves them out.
        if (role == Qt::ForegroundRole && !type->isEnabled())
            return QColor(Qt::gray);
        return QVariant();
    };
    m_conclusionTypesArrayController->addColumn(name);
    ManagementSheetObjectsModel::Column tag;
    tag.title = text("_EditConclusionTypesSheet_GedcomTagColumn");
    tag.data = [](ManagedObject *object, int role) -> QVariant {
        if (role == Qt::DisplayRole)
            return static_cast<ConclusionType *>(object)->gedcomTag();
        return QVariant();
    };
    m_conclusionTypesArrayController->addColumn(tag);
    ManagementSheetObjectsModel::Column origin;
    origin.title = text("_EditConclusionTypesSheet_OriginColumn");
    origin.data = [](ManagedObject *object, int role) -> QVariant {
        if (role == Qt::DisplayRole)
            return static_cast<ConclusionType *>(object)->isUserCreated()
                ? text("_EditConclusionTypesSheet_UserCreated")
                : text("_EditConclusionTypesSheet_Standard");
        if (role == Qt::ForegroundRole)
            return QColor(Qt::darkGray);
        return QVariant();
    };
    m_conclusionTypesArrayController->addColumn(origin);

    auto *left = new QVBoxLayout;
    m_conclusionTypesTableView = new AquaSelectionContextualTableView(view);
    m_conclusionTypesTableView->setObjectName(QStringLiteral("conclusionTypesTableView"));
    setUpList(m_conclusionTypesTableView, m_conclusionTypesArrayController, true);
    m_conclusionTypesTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_conclusionTypesTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Section numbers follow the order of the addColumn() calls above: 0 is the name, 1 the GEDCOM
    // tag, 2 the origin. Reordering the columns means changing these too.
    m_conclusionTypesTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_conclusionTypesTableView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_conclusionTypesTableView->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_conclusionTypesTableView->setKeyboardDelegate(this);
    left->addWidget(m_conclusionTypesTableView);
    auto *listButtons = new QHBoxLayout;
    m_addButton = new QPushButton(text("_EditConclusionTypesSheet_AddButton"), view);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_removeButton = new QPushButton(text("_EditConclusionTypesSheet_RemoveButton"), view);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    listButtons->addWidget(m_addButton);
    listButtons->addWidget(m_removeButton);
    listButtons->addStretch();
    left->addLayout(listButtons);
    columns->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    m_typeNameTextField = new QLineEdit(view);
    m_typeNameTextField->setObjectName(QStringLiteral("typeNameTextField"));
    form->addRow(text("_EditConclusionTypesSheet_NameLabel"), m_typeNameTextField);
    m_gedcomTagTextField = new QLineEdit(view);
    m_gedcomTagTextField->setObjectName(QStringLiteral("gedcomTagTextField"));
    m_gedcomTagTextField->setMaxLength(31);
    form->addRow(text("_EditConclusionTypesSheet_GedcomTagLabel"), m_gedcomTagTextField);
    m_gedcomTagExportWarningLabel =
        new QLabel(text("_EditConclusionTypesSheet_GedcomTagExportWarning"), view);
    m_gedcomTagExportWarningLabel->setObjectName(QStringLiteral("gedcomTagExportWarningLabel"));
    m_gedcomTagExportWarningLabel->setWordWrap(true);
    m_gedcomTagExportWarningLabel->setStyleSheet(QStringLiteral("color: #b4541a;"));
    form->addRow(QString(), m_gedcomTagExportWarningLabel);
    m_iconImageView = new DropTargetImageView(view);
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageView->setFixedSize(96, 96);
    m_iconImageView->setDropTargetImageViewDelegate(this);
    auto *iconRow = new QHBoxLayout;
    iconRow->addWidget(m_iconImageView);
    auto *iconButtons = new QVBoxLayout;
    m_addIconButton = new QPushButton(text("_EditConclusionTypesSheet_AddIconButton"), view);
    m_addIconButton->setObjectName(QStringLiteral("addIconButton"));
    m_removeIconButton = new QPushButton(text("_EditConclusionTypesSheet_RemoveIconButton"), view);
    m_removeIconButton->setObjectName(QStringLiteral("removeIconButton"));
    iconButtons->addWidget(m_addIconButton);
    iconButtons->addWidget(m_removeIconButton);
    iconButtons->addStretch();
    iconRow->addLayout(iconButtons);
    iconRow->addStretch();
    form->addRow(text("_EditConclusionTypesSheet_IconLabel"), iconRow);
    auto *hint = new QLabel(text("_EditConclusionTypesSheet_IconHint"), view);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: gray;"));
    form->addRow(QString(), hint);
    right->addLayout(form);
    right->addStretch();
    columns->addLayout(right, 2);

    auto *resetButton = new QPushButton(text("_EditConclusionTypesSheet_ResetStandardTypesButton"));
    resetButton->setObjectName(QStringLiteral("resetButton"));
    createBottomBar(900, {resetButton});

    connect(m_addButton, &QPushButton::clicked, this, &EditConclusionTypesSheet::addConclusionType);
    connect(m_removeButton, &QPushButton::clicked, this, &EditConclusionTypesSheet::removeConclusionType);
    connect(m_addIconButton, &QPushButton::clicked, this, &EditConclusionTypesSheet::addIcon);
    connect(m_removeIconButton, &QPushButton::clicked, this, &EditConclusionTypesSheet::removeIcon);
    connect(resetButton, &QPushButton::clicked, this, &EditConclusionTypesSheet::resetStandardEventTypes);
    // A view gets a new selection model when its model is set, so this connection has to come
    // after setUpList(); made earlier, it would listen to a selection model no longer in use.
    connect(m_conclusionTypesTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &EditConclusionTypesSheet::selectionChanged);
    // A model reset clears the selection without emitting selectionChanged, so without this
    // connection the fields would go on showing the type that was selected before.
    connect(m_conclusionTypesArrayController, &QAbstractItemModel::modelReset, this,
        &EditConclusionTypesSheet::selectionChanged);
    // While a text field has the focus, a full refresh would replace half-typed text with the
    // stored value. In that case only the warning is updated, which touches no field.
    connect(m_conclusionTypesArrayController, &QAbstractItemModel::dataChanged, this, [this] {
        if (!m_typeNameTextField->hasFocus() && !m_gedcomTagTextField->hasFocus())
            selectionChanged();
        else
            updateGedcomTagWarning();
    });
    // editingFinished comes on Return or when the focus leaves, so a type is written once per edit
    // and not at each keystroke.
    connect(
        m_typeNameTextField, &QLineEdit::editingFinished, this, &EditConclusionTypesSheet::typeNameEdited);
    connect(
        m_gedcomTagTextField, &QLineEdit::editingFinished, this, &EditConclusionTypesSheet::gedcomTagEdited);

    // The fetch comes after the connections so that its signals are heard. The direct call that
    // follows sets the starting state even if no signal arrives, as with an empty list.
    m_conclusionTypesArrayController->fetch();
    selectionChanged();
    return view;
}

// Maps the selected table row to its object through the model. The table allows a single
// selection, so the first row is the only one. The result is null when nothing is selected, and
// callers have to test for that.
ConclusionType *EditConclusionTypesSheet::selectedConclusionType() const
{
    const QModelIndexList rows = m_conclusionTypesTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    return static_cast<ConclusionType *>(m_conclusionTypesArrayController->objectAtRow(rows.first().row()));
}

void EditConclusionTypesSheet::selectConclusionType(ConclusionType *type)
{
    selectObject(m_conclusionTypesTableView, m_conclusionTypesArrayController, type);
}

// Brings the right-hand side in line with the selected type, or empties and disables it when there
// is none. It runs after icon changes and model updates too, not just when the selection moves, so
// it must give the same result when repeated and must not write to the type.
void EditConclusionTypesSheet::selectionChanged()
{
    ConclusionType *type = selectedConclusionType();
    // A context that has been destroyed counts as read-only.
    const bool writable = m_managedObjectContext && !m_managedObjectContext->isReadOnly();
    m_removeButton->setEnabled(type && type->isUserCreated() && writable);
    // Standard types are named by the program; only the user's own take a name.
    m_typeNameTextField->setEnabled(type && type->isUserCreated() && writable);
    m_gedcomTagTextField->setEnabled(type && writable);
    m_iconImageView->setEnabled(type && writable);
    m_addIconButton->setEnabled(type && writable);
    // Tests the icon data stored on the type rather than the picture shown, because that data is
    // what removeIcon() clears.
    m_removeIconButton->setEnabled(type && writable && !type->iconPNGData().isEmpty());
    // A user's type shows its raw name, since typeNameEdited() writes the field's text back to
    // that same property. A standard type shows its localized name, in a field that stays
    // disabled.
    const QString name = type
        ? (type->isUserCreated() ? type->typeName() : type->localizedTypeNameStringForDisplay())
        : QString();
    // Setting the text moves the cursor and drops the undo history, so a field that already holds
    // the right text is left alone.
    if (m_typeNameTextField->text() != name)
        m_typeNameTextField->setText(name);
    const QString tag = type ? type->gedcomTag() : QString();
    if (m_gedcomTagTextField->text() != tag)
        m_gedcomTagTextField->setText(tag);
    m_iconImageView->setImage(type ? type->platformIcon() : QImage());
    updateGedcomTagWarning();
}

// Shows the warning when the selected type shares its tag with another living type of the same
// entity. It reads the stored tag, not the text in the field, so gedcomTagEdited() stores the tag
// before calling it.
void EditConclusionTypesSheet::updateGedcomTagWarning()
{
    ConclusionType *type = selectedConclusionType();
    const QString tag = type ? type->gedcomTag() : QString();
    bool clash = false;
    // An empty tag is never a clash, however many types have none.
    if (!tag.isEmpty() && m_managedObjectContext) {
        // Types of another kind are exported in other records, so only this kind can clash.
        int sharing = 0;
        for (ConclusionType *other : m_managedObjectContext->allConclusionTypesForGEDCOMTag(tag)) {
            if (other->isAlive() && other->entityName() == type->entityName())
                ++sharing;
        }
        // The selected type carries the tag itself, so one match is normal. A single event type
        // tagged "EVEN" gives 1 and no warning; a second one of the same entity gives 2 and shows
        // it.
        clash = sharing >= 2;
    }
    m_gedcomTagExportWarningLabel->setVisible(clash);
}

void EditConclusionTypesSheet::typeNameEdited()
{
    ConclusionType *type = selectedConclusionType();
    // editingFinished can arrive with nothing changed, as when Return is pressed in an untouched
    // field; the comparison avoids a needless write to the model.
    if (type && type->isUserCreated() && type->typeName() != m_typeNameTextField->text())
        type->setTypeName(m_typeNameTextField->text());
}

// Stores the tag in a normal form, trimmed and in upper case, so " birt " becomes "BIRT". Without
// this, spellings that differ in case or outer blanks would be stored as different tags.
void EditConclusionTypesSheet::gedcomTagEdited()
{
    ConclusionType *type = selectedConclusionType();
    const QString tag = m_gedcomTagTextField->text().trimmed().toUpper();
    if (type && type->gedcomTag() != tag)
        type->setGedcomTag(tag);
    // Compared with the raw text and not with the type, so the field is corrected even if the
    // stored tag did not change, as when "birt" is typed over "BIRT".
    if (m_gedcomTagTextField->text() != tag)
        m_gedcomTagTextField->setText(tag);
    updateGedcomTagWarning();
}

// Creates a type of the sheet's own kind, gives it a placeholder name and leaves that name
// selected for typing.
void EditConclusionTypesSheet::addConclusionType()
{
    ManagedObjectContext *context = m_managedObjectContext;
    if (!context || context->isReadOnly())
        return;
    ConclusionType *type = nullptr;
    if (m_conclusionTypeEntityName == QLatin1String("ConclusionPersonEventType"))
        type = context->addNewPersonEventConclusion();
    else if (m_conclusionTypeEntityName == QLatin1String("ConclusionFamilyEventType"))
        type = context->addNewFamilyEventConclusion();
    else if (m_conclusionTypeEntityName == QLatin1String("ConclusionPersonFactType"))
        type = context->addNewPersonFactConclusion();
    // Reached with null when the entity name is none of the three kinds above, or when the context
    // returned no object.
    if (!type)
        return;
    type->setTypeName(text("_EditConclusionTypesSheet_NewTypeName"));
    // Pending edits are ended while the old type is still selected. The field handlers write to
    // whatever is selected, so after the selection has moved the text would go to the new type.
    endEditing();
    context->processPendingChanges();
    // The list is fetched now so that the new type has a row before selectConclusionType() looks
    // for it.
    m_conclusionTypesArrayController->fetch();
    selectConclusionType(type);
    m_typeNameTextField->setFocus();
    m_typeNameTextField->selectAll();
}

// Removes an unused type at once. For a type in use it opens an alert and returns before the
// answer is known; the removal then happens in the alert's handler, so callers can't assume that
// the type is gone on return.
void EditConclusionTypesSheet::removeConclusionType()
{
    ConclusionType *type = selectedConclusionType();
    // The checks behind the button's enabled state are repeated because the Delete key also leads
    // here, and its handler does not look at whether the context is read-only.
    if (!type || !type->isUserCreated() || !m_managedObjectContext || m_managedObjectContext->isReadOnly())
        return;
    if (type->countOfAssociatedObjects() == 0) {
        removeType(type);
        return;
    }
    QString informative = text("_EditConclusionTypesSheet_DeleteConclusionInformative") + QLatin1Char('\n');
    const QList<ManagedObject *> users = type->associatedObjects();
    // The list is cut at the limit without a remark: with 15 users, the first 11 are named and the
    // other 4 are not.
    for (int i = 0; i < users.size() && i < maxListedAssociatedObjects; ++i)
        informative += QLatin1Char('\n') + describeUser(users.at(i));
    auto *alert = new QMessageBox(QMessageBox::Warning, type->localizedTypeNameStringForDisplay(),
        text("_EditConclusionTypesSheet_DeleteConclusionMessage"), QMessageBox::NoButton, sheet());
    alert->setObjectName(QStringLiteral("DeleteConclusionTypeAlert"));
    alert->setInformativeText(informative);
    QPushButton *cancel = alert->addButton(common("_Common_CancelButton"), QMessageBox::RejectRole);
    QPushButton *remove = alert->addButton(common("_Common_DeleteButton"), QMessageBox::DestructiveRole);
    // Return chooses Cancel, so a stray key press does not delete a type in use.
    alert->setDefaultButton(cancel);
    // open() does not wait for the answer, so the alert has to outlive this function and delete
    // itself when closed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    // The type is named again when the answer comes, so a type gone in between is not touched.
    const QString identifier = type->objectIDString();
    connect(alert, &QMessageBox::buttonClicked, this, [this, remove, identifier](QAbstractButton *button) {
        // The context may have been destroyed while the alert was open; its QPointer is null then.
        if (button != remove || !m_managedObjectContext)
            return;
        if (auto *chosen = dynamic_cast<ConclusionType *>(m_managedObjectContext->objectForID(identifier));
            chosen && chosen->isAlive())
            removeType(chosen);
    });
    alert->open();
}

// Both routes of removeConclusionType() end here. Nothing is checked, so the caller must have made
// sure that the context exists and that the type is alive and the user's own.
void EditConclusionTypesSheet::removeType(ConclusionType *type)
{
    m_managedObjectContext->removeConclusionType(type);
    m_managedObjectContext->processPendingChanges();
}

// Returns false when there is no type the user may remove. True means that the request was passed
// on, not that the type is gone: the question may still be open, or the context may be read-only.
bool EditConclusionTypesSheet::aquaSelectionContextualTableViewPerformDeleteAction()
{
    ConclusionType *type = selectedConclusionType();
    if (!type || !type->isUserCreated())
        return false;
    removeConclusionType();
    return true;
}

void EditConclusionTypesSheet::addIcon()
{
    if (!selectedConclusionType())
        return;
    auto *panel = new QFileDialog(sheet(), text("_EditConclusionTypesSheet_ChooseIconTitle"), QString(),
        text("_EditConclusionTypesSheet_ImageFilesFilter")
            + QStringLiteral(" (*.png *.jpg *.jpeg *.gif *.bmp *.tif *.tiff *.svg)"));
    panel->setObjectName(QStringLiteral("ChooseIconPanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    // A chosen file takes the same path as a dropped one, so the size and format checks apply to
    // both. The icon goes to the type selected when the choice arrives.
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString &path) {
        dropTargetImageViewWantsToSetImageFromFilePath(m_iconImageView, path);
    });
    panel->open();
}

void EditConclusionTypesSheet::removeIcon()
{
    if (ConclusionType *type = selectedConclusionType()) {
        type->setIconPNGData(QByteArray());
        // Refreshed directly because the dataChanged handler leaves the picture and buttons alone
        // while a text field has the focus.
        selectionChanged();
    }
}

// Common last step for chosen files, dropped files and dropped data. A null image or an empty
// selection leaves everything as it was.
void EditConclusionTypesSheet::setIconFromImage(const QImage &image)
{
    ConclusionType *type = selectedConclusionType();
    if (!type || image.isNull())
        return;
    type->setIconPNGDataFromPlatformImageAndScaleIfNecessary(image);
    selectionChanged();
}

bool EditConclusionTypesSheet::dropTargetImageViewWantsToSetImageFromFilePath(
    DropTargetImageView *, const QString &path)
{
    // Only an ordinary file of a sensible size is read: a dropped path may name a device or a pipe.
    const QFileInfo file(path);
    // The limit is inclusive: 20 * 1024 * 1024 is 20971520 bytes, so a file of that size is read
    // and one a byte larger is refused. Empty files are refused as well.
    if (!file.isFile() || file.size() <= 0 || file.size() > maxIconFileBytes)
        return false;
    const QImage image = BRDrawing_ImagesHelper::platformImageFromCGImage(
        BRDrawing_ImagesHelper::createImageRefFromFile(path));
    // The file dialog's filter goes by name, so a file can still fail to decode; the current icon
    // is then kept.
    if (image.isNull())
        return false;
    setIconFromImage(image);
    return true;
}

bool EditConclusionTypesSheet::dropTargetImageViewWantsToSetImageFromData(
    DropTargetImageView *, const QByteArray &data)
{
    // The data is already in memory here, so the limit bounds the decoding rather than the
    // reading.
    if (data.isEmpty() || data.size() > maxIconFileBytes)
        return false;
    const QImage image = BRDrawing_ImagesHelper::platformImageFromCGImage(
        BRDrawing_ImagesHelper::createImageRefFromData(data));
    if (image.isNull())
        return false;
    setIconFromImage(image);
    return true;
}

// Despite its name this is not limited to events: the entity name is passed on, so a sheet opened
// for fact types resets those.
void EditConclusionTypesSheet::resetStandardEventTypes()
{
    if (!m_managedObjectContext || m_managedObjectContext->isReadOnly())
        return;
    ConclusionType::addOrUpdateStandardConclusionTypes(
        m_managedObjectContext, true, m_conclusionTypeEntityName);
    m_managedObjectContext->processPendingChanges();
}

void EditConclusionTypesSheet::sheetWillClose()
{
    // Comes before the base class closes the sheet, so that text still being edited can reach the
    // selected type.
    endEditing();
    BaseManagementSheet::sheetWillClose();
}
