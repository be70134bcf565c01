/*
 * Runs the import sheet from picking a file to creating the persons. chooseFile() hands the picked
 * path to collectPersonsFromFile(), which refills m_persons and reloads the table; the table model
 * reads its cells from that list and writes the ticks back into it, and import() creates a
 * database person for each ticked entry. A table row number is an index into m_persons, so
 * whatever reorders or replaces the list has to be followed by a reload of the model.
 */
#include "app/FunctionPanes/Edit/Merge/AdressBookImportDialog.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/MainWindow/SheetBottomBar.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Support/VCardReader.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QCollator>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

KW_REGISTER_CLASS(AdressBookImportDialog, BaseSheet, ManagedObjectContext *)

namespace {
QString text(const char *key)
{
    return L("Localizable", key);
}
} // namespace

AdressBookImportDialog::AdressBookImportDialog(ManagedObjectContext *context, QObject *parent)
    : BaseSheet(parent)
    , m_context(context)
{
    init();
}

AdressBookImportDialog::~AdressBookImportDialog() = default;

QString AdressBookImportDialog::titleForHeader() const
{
    return text("_AdressBookImportDialog_HeaderTitle");
}

// Builds the widgets and wires the buttons. The column identifiers given to the model are the
// strings the tableView methods compare, and the column order is what nibDidLoad() counts on for
// its widths.
QWidget *AdressBookImportDialog::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 12, 12, 8);
    auto *fileRow = new QHBoxLayout;
    m_fileLabel = new QLabel(text("_AdressBookImportDialog_NoFile"), view);
    m_fileLabel->setObjectName(QStringLiteral("fileLabel"));
    m_fileLabel->setWordWrap(true);
    auto *choose = new QPushButton(text("_AdressBookImportDialog_ChooseFileButton"), view);
    choose->setObjectName(QStringLiteral("chooseFileButton"));
    fileRow->addWidget(m_fileLabel, 1);
    fileRow->addWidget(choose);
    layout->addLayout(fileRow);
    m_messageLabel = new QLabel(view);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setStyleSheet(QStringLiteral("color: #b00020;"));
    // Takes no room until collectPersonsFromFile() has something to report.
    m_messageLabel->hide();
    layout->addWidget(m_messageLabel);

    m_model = new TableViewDataSourceModel(this,
        {{QStringLiteral("import"), text("_AdressBookImportDialog_ImportColumn"),
             TableViewDataSourceModel::ColumnKind::Check},
            {QStringLiteral("firstName"), text("_AdressBookImportDialog_FirstNameColumn")},
            {QStringLiteral("lastName"), text("_AdressBookImportDialog_LastNameColumn")},
            {QStringLiteral("birthDay"), text("_AdressBookImportDialog_BirthdayColumn")}},
        this);
    m_personsList = new AquaSelectionInfoTableView(view);
    m_personsList->setObjectName(QStringLiteral("personsList"));
    m_personsList->setModel(m_model);
    m_personsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_personsList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_personsList->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_personsList, 1);

    auto *bar = new SheetBottomBar;
    setBottomBarContentView(bar);
    QPushButton *cancel = bar->addButton(L("CoreCommon", "_Common_CancelButton"), "cancelButton", true);
    QPushButton *importButton = bar->addButton(L("CoreCommon", "_Common_ImportButton"), "importButton", true);
    importButton->setDefault(true);
    connect(choose, &QPushButton::clicked, this, &AdressBookImportDialog::chooseFile);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(importButton, &QPushButton::clicked, this, &AdressBookImportDialog::import);
    view->resize(600, 400);
    return view;
}

void AdressBookImportDialog::nibDidLoad()
{
    m_personsList->setColumnWidth(0, 60);
    m_personsList->setColumnWidth(1, 170);
    m_personsList->setColumnWidth(2, 170);
    m_personsList->setEmptyListInformativeString(text("_AdressBookImportDialog_EmptyList"));
}

// open() returns at once; the path arrives later through fileSelected, and a cancelled panel
// leaves the list as it was. The panel deletes itself on closing.
void AdressBookImportDialog::chooseFile()
{
    auto *panel = new QFileDialog(sheet(), text("_AdressBookImportDialog_OpenPanelMessage"));
    panel->setObjectName(QStringLiteral("AdressBookImportOpenPanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilters(
        {text("_AdressBookImportDialog_VCardFiles") + QStringLiteral(" (*.vcf *.vcard *.VCF)"),
            text("_AdressBookImportDialog_AllFiles") + QStringLiteral(" (*)")});
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    const QPointer<AdressBookImportDialog> self(this);
    connect(panel, &QFileDialog::fileSelected, this, [self](const QString &path) {
        if (self)
            self->collectPersonsFromFile(path);
    });
    panel->open();
}

// The old list goes even when the new file cannot be read, so the rows match the file named above
// them. The result tells about reading alone: a file without named contacts shows a message but
// still returns true.
bool AdressBookImportDialog::collectPersonsFromFile(const QString &path)
{
    QList<VCardContact> contacts;
    Message error;
    const bool read = VCardReader::readFile(path, &contacts, &error);
    m_persons.clear();
    if (read) {
        for (const VCardContact &contact : std::as_const(contacts)) {
            if (std::optional<AdressBookPerson> person = AdressBookPerson::fromContact(contact))
                m_persons.append(*person);
        }
        // Contacts are ordered by first name alone, by the rules of the default locale; the stable
        // sort leaves equal first names in the order of the file.
        QCollator collator;
        std::stable_sort(m_persons.begin(), m_persons.end(),
            [&collator](const AdressBookPerson &a, const AdressBookPerson &b) {
                return collator.compare(a.firstName, b.firstName) < 0;
            });
        if (m_persons.isEmpty())
            error = Message::make(
                "Localizable", "_AdressBookImportDialog_NoNamedContacts", QFileInfo(path).fileName());
    }
    if (m_fileLabel)
        m_fileLabel->setText(QFileInfo(path).fileName());
    if (m_messageLabel) {
        // An empty message hides the label again, which clears the complaint about an earlier
        // file.
        m_messageLabel->setText(error.text());
        m_messageLabel->setVisible(!error.isEmpty());
    }
    if (m_model)
        m_model->reloadData();
    return read;
}

// The row must lie within the list, since at() needs a valid index. An identifier other than the
// first three falls through to the birthday.
QVariant AdressBookImportDialog::tableViewObjectValue(const QString &column, int row) const
{
    const AdressBookPerson &person = m_persons.at(row);
    if (column == QLatin1String("import"))
        return person.import;
    if (column == QLatin1String("firstName"))
        return person.firstName;
    if (column == QLatin1String("lastName"))
        return person.lastName;
    return person.birthDay;
}

// Ticks are the one thing the user may change; names and birthday stay as they were read.
bool AdressBookImportDialog::tableViewIsCellEditable(const QString &column, int) const
{
    return column == QLatin1String("import");
}

// Other columns and rows outside the list are ignored.
void AdressBookImportDialog::tableViewSetObjectValue(const QVariant &value, const QString &column, int row)
{
    if (column == QLatin1String("import") && row >= 0 && row < m_persons.size())
        m_persons[row].import = value.toBool();
}

// Creates the ticked persons inside one undo group and closes the sheet. Ticks start unset, so an
// untouched list adds nobody; without a context the sheet just closes.
void AdressBookImportDialog::import()
{
    if (m_context) {
        UndoManager *undo = m_context->undoManager();
        if (undo)
            undo->beginUndoGrouping();
        for (const AdressBookPerson &person : std::as_const(m_persons)) {
            if (person.import)
                person.createDatabasePersonInContext(m_context);
        }
        // Has to come before the group is closed, so that changes still pending are recorded in
        // this undo step and not after it.
        m_context->processPendingChanges();
        if (undo)
            undo->endUndoGrouping();
    }
    close();
}
