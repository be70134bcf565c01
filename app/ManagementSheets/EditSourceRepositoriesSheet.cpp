/*
 * Builds the sheet that lists a database's source repositories above a field for the name of the
 * selected one. The table shows the rows of a ManagementSheetObjectsModel; selectionChanged()
 * carries the selected name into the field and nameEdited() carries it back into the repository.
 * Adding and removing go through the context and post a notification, and the list follows by
 * re-reading the context. The widget and model pointers are set in manuallyCreateContentView(), so
 * the methods that use them need it to have run.
 */
#include "app/ManagementSheets/EditSourceRepositoriesSheet.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QCollator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(EditSourceRepositoriesSheet, BaseSheet, ManagedObjectContext *)

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}
} // namespace

EditSourceRepositoriesSheet::EditSourceRepositoriesSheet(ManagedObjectContext *context, QObject *parent)
    : BaseManagementSheet(context, parent)
{
    // Called from this constructor's body because virtual calls made here already reach this
    // class's overrides; from the base constructor they would not.
    init();
}

QString EditSourceRepositoriesSheet::titleForHeader() const
{
    return text("_EditSourceRepositoriesSheet_HeaderTitle");
}

QWidget *EditSourceRepositoriesSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->resize(440, 380);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 12, 12, 12);

    // The comparator is copied as a std::function, and its copies share this one collator.
    auto collator = std::make_shared<QCollator>();
    m_sourceRepositoriesArrayController = new ManagementSheetObjectsModel(
        context(), SourceRepository::entityNameOfClass(),
        [collator](ManagedObject *a, ManagedObject *b) {
            return collator->compare(
                       static_cast<SourceRepository *>(a)->name(), static_cast<SourceRepository *>(b)->name())
                < 0;
        },
        this);
    ManagementSheetObjectsModel::Column name;
    // The image is looked up once, when the lambda is made, not at each repaint. With no setData
    // the column stays read-only: names are edited in the field below.
    name.data = [icon = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SourceRepository"))](
                    ManagedObject *object, int role) -> QVariant {
        auto *repository = static_cast<SourceRepository *>(object);
        // The placeholder exists only in the list; the name field shows the real, empty name.
        if (role == Qt::DisplayRole)
            return repository->name().isEmpty() ? text("_EditSourceRepositoriesSheet_UnnamedRepository")
                                                : repository->name();
        if (role == Qt::DecorationRole && !icon.isNull())
            return QPixmap::fromImage(icon);
        return QVariant();
    };
    m_sourceRepositoriesArrayController->addColumn(name);

    m_sourceRepositoriesTableView = new AquaSelectionInfoTableView(view);
    m_sourceRepositoriesTableView->setObjectName(QStringLiteral("sourceRepositoriesTableView"));
    setUpList(m_sourceRepositoriesTableView, m_sourceRepositoriesArrayController);
    m_sourceRepositoriesTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sourceRepositoriesTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_sourceRepositoriesTableView);

    auto *form = new QFormLayout;
    m_nameTextField = new QLineEdit(view);
    m_nameTextField->setObjectName(QStringLiteral("nameTextField"));
    form->addRow(text("_EditSourceRepositoriesSheet_NameLabel"), m_nameTextField);
    layout->addLayout(form);

    auto *addButton = new QPushButton(text("_EditSourceRepositoriesSheet_AddButton"));
    addButton->setObjectName(QStringLiteral("addButton"));
    m_removeButton = new QPushButton(text("_EditSourceRepositoriesSheet_RemoveButton"));
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    createBottomBar(440, {addButton, m_removeButton});

    connect(addButton, &QPushButton::clicked, this, &EditSourceRepositoriesSheet::add);
    connect(m_removeButton, &QPushButton::clicked, this, &EditSourceRepositoriesSheet::remove);
    // A view has no selection model until it has a model, so this has to come after setUpList().
    connect(m_sourceRepositoriesTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &EditSourceRepositoriesSheet::selectionChanged);
    // A model reset clears the selection without emitting selectionChanged, so the field and
    // button need this second trigger.
    connect(m_sourceRepositoriesArrayController, &QAbstractItemModel::modelReset, this,
        &EditSourceRepositoriesSheet::selectionChanged);
    // The rows are the same but a name may have changed elsewhere. While the user is typing, the
    // field is left alone, or the refresh would overwrite the unfinished text.
    connect(m_sourceRepositoriesArrayController, &QAbstractItemModel::dataChanged, this, [this] {
        if (!m_nameTextField->hasFocus())
            selectionChanged();
    });
    // Fires on Return and on loss of focus, so a name is written once per edit and not per
    // keystroke.
    connect(m_nameTextField, &QLineEdit::editingFinished, this, &EditSourceRepositoriesSheet::nameEdited);

    m_sourceRepositoriesTableView->resizeColumnsToContents();
    m_sourceRepositoriesArrayController->fetch();
    // With no repositories, fetch() finds the same empty rows and signals nothing, so the initial
    // disabled state is set here.
    selectionChanged();
    return view;
}

SourceRepository *EditSourceRepositoriesSheet::selectedSourceRepository() const
{
    // Null can also come back with a row selected: objectAtRow() gives none for an object that has
    // died since the last read.
    const QModelIndexList rows = m_sourceRepositoriesTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    return static_cast<SourceRepository *>(
        m_sourceRepositoriesArrayController->objectAtRow(rows.last().row()));
}

void EditSourceRepositoriesSheet::selectionChanged()
{
    SourceRepository *repository = selectedSourceRepository();
    const bool writable = context() && !context()->isReadOnly();
    m_removeButton->setEnabled(repository && writable);
    m_nameTextField->setEnabled(repository && writable);
    const QString name = repository ? repository->name() : QString();
    // Setting an equal text would still move the cursor to the end. setText() does not emit
    // editingFinished, so filling the field never writes back through nameEdited().
    if (m_nameTextField->text() != name)
        m_nameTextField->setText(name);
}

void EditSourceRepositoriesSheet::nameEdited()
{
    SourceRepository *repository = selectedSourceRepository();
    // Comparing first keeps a mere visit to the field from registering as a change of the
    // repository.
    if (repository && repository->name() != m_nameTextField->text())
        repository->setName(m_nameTextField->text());
}

void EditSourceRepositoriesSheet::add()
{
    ManagedObjectContext *ctx = context();
    if (!ctx || ctx->isReadOnly())
        return;
    // Typing still in the field belongs to the repository selected so far, so it is committed
    // before the selection moves to the new one.
    endEditing();
    SourceRepository *repository = ctx->createNewSourceRepository();
    postNotification(SharedContentKeys::SourceRepositoriesChangedNotificationName);
    // The context reports changes later, from the event loop. Processing them and fetching now
    // makes the new row exist before selectObject() looks for it.
    ctx->processPendingChanges();
    m_sourceRepositoriesArrayController->fetch();
    // The focus moves only if the new repository got a row, so typing cannot land on another
    // repository's name.
    if (selectObject(m_sourceRepositoriesTableView, m_sourceRepositoriesArrayController, repository)
            .isValid())
        m_nameTextField->setFocus();
}

void EditSourceRepositoriesSheet::remove()
{
    ManagedObjectContext *ctx = context();
    SourceRepository *repository = selectedSourceRepository();
    if (!ctx || ctx->isReadOnly() || !repository)
        return;
    // The name field must not write into the repository once it is gone.
    m_nameTextField->blockSignals(true);
    // Losing the focus makes the field emit editingFinished; with signals blocked nameEdited()
    // does not run and the unfinished text is dropped. It also lets the dataChanged handler
    // refresh the field again.
    m_nameTextField->clearFocus();
    m_nameTextField->blockSignals(false);
    ctx->removeSourceRepository(repository);
    // No fetch here, as no new row has to be selected: the model re-reads when the context reports
    // the removal.
    postNotification(SharedContentKeys::SourceRepositoriesChangedNotificationName);
}

void EditSourceRepositoriesSheet::sheetWillClose()
{
    // Committed before the notification, so that its receivers read the final name. The
    // notification is posted even if nothing was changed.
    endEditing();
    postNotification(SharedContentKeys::SourceRepositoriesChangedNotificationName);
    BaseManagementSheet::sheetWillClose();
}
