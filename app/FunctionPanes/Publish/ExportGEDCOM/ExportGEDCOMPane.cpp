/*
 * Lets the user set the export options and writes the GEDCOM file. The options live in the
 * preferences, not in members, and are read afresh at each step. An export runs from
 * startGEDCOMExport(), which refuses a choice without persons, through the save panel to
 * saveGEDCOMPanelDidEnd(), which sets up the exporter, runs it and reports the result. The person
 * selection sheet hands its entries back through personSelectionSheetWillClose(), which stores
 * them as one preference value for personsSelectedForExport() to resolve.
 */
#include "app/FunctionPanes/Publish/ExportGEDCOM/ExportGEDCOMPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/FileSavePanel.h"
#include "app/FunctionPanes/Publish/ExportGEDCOM/ExportGEDCOMPane_PersonSelectionSheet.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/ProgressWindow.h"
#include "app/MainWindow/TouchBar.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Gedcom/GedcomExporter.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"

#include "platform/Localization.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

KW_REGISTER_FUNCTION_PANE(ExportGEDCOMPane)

namespace K = ExportGEDCOMPaneKeys;

namespace {

QString text(const char *key)
{
    return L(K::TextTable, key);
}

QString latin(const char *key)
{
    return QString::fromLatin1(key);
}

// The Foundation number of each "encoding" choice.
constexpr int kEncodings[] = {4, 10, 1, 30, 12};

} // namespace

ExportGEDCOMPane::ExportGEDCOMPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
}

ExportGEDCOMPane::~ExportGEDCOMPane() = default;

QString ExportGEDCOMPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return text("_ExportGEDCOMPaneName");
}

QImage ExportGEDCOMPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GedcomExportMaskIcon"));
}

CoreDataPackageController *ExportGEDCOMPane::packageController() const
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->coreDataPackageController() : nullptr;
}

QString ExportGEDCOMPane::globalKeyForKey(const QString &key) const
{
    // The options belong to one database: its path leads the key.
    const CoreDataPackageController *package = packageController();
    // A temporary package counts as having no path, so databases not yet saved share one set of
    // options. A database at a new path gets new keys and starts from the defaults.
    const QString path = package && !package->isTemporaryURL() ? package->url() : QString();
    if (path.isEmpty())
        return QStringLiteral("%1__%2").arg(nameForSavingPreferences(), key);
    // With path P, name N and key "encoding" this gives P__N_encoding; the form without a path
    // gives N__encoding. The three values go into one arg() call because chained calls would also
    // replace a "%2" that happens to stand in the path.
    return QStringLiteral("%1__%2_%3").arg(path, nameForSavingPreferences(), key);
}

// Media and notes are exported unless switched off, and the two hiding options are off until
// switched on. Other keys go to the base class; an option that ends up without a value reads as 0
// through toInt(), which means all persons for the person choice.
QVariant ExportGEDCOMPane::classDefaultValueForKey(const QString &key) const
{
    static const QStringList yes = {latin(K::ExportAudio), latin(K::ExportVideos), latin(K::ExportURLs),
        latin(K::ExportPDFs), latin(K::ExportNotes)};
    if (yes.contains(key))
        return true;
    if (key == QLatin1String(K::HidePrivateInfo) || key == QLatin1String(K::HideLivingPersonsInfo))
        return false;
    return BaseFunctionPaneController::classDefaultValueForKey(key);
}

// Buttons are found by object name, so renaming one in the interface file silently leaves it
// without its action.
void ExportGEDCOMPane::nibDidLoad()
{
    BaseFunctionPaneController::nibDidLoad();
    if (QWidget *content = contentView()) {
        ApplicationTexts::localizeInterfaceTexts(content, latin(K::TextTable));
        if (auto *button = content->findChild<QPushButton *>(QStringLiteral("exportButton")))
            connect(button, &QPushButton::clicked, this, &ExportGEDCOMPane::startGEDCOMExport);
        if (auto *button = content->findChild<QPushButton *>(QStringLiteral("selectPersonsButton")))
            connect(button, &QPushButton::clicked, this, &ExportGEDCOMPane::selectPersonsToExport);
    }
    // Changes are followed by preferenceValueForKeyHasBeenChanged(); the state at loading has to
    // be set here.
    updatePersonsCountLabel();
    updateEncodingChoice();
}

void ExportGEDCOMPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

// The count depends on two keys, the kind of choice and the stored selection, so a change of
// either one renews the label.
void ExportGEDCOMPane::preferenceValueForKeyHasBeenChanged(const QString &key)
{
    BaseFunctionPaneController::preferenceValueForKeyHasBeenChanged(key);
    if (key == QLatin1String(K::SelectedPersonsToExport) || key == QLatin1String(K::PersonsToExport))
        updatePersonsCountLabel();
    if (key == QLatin1String(K::GedcomVersion))
        updateEncodingChoice();
}

void ExportGEDCOMPane::updateEncodingChoice()
{
    // GEDCOM 7 is always UTF-8.
    QWidget *content = contentView();
    // Only the pop-up is disabled. The stored encoding stays as it is and shows again when the
    // version goes back to 0.
    if (auto *popUp = content ? content->findChild<QComboBox *>(QStringLiteral("encodingPopUp")) : nullptr)
        popUp->setEnabled(valueForKey(latin(K::GedcomVersion)).toInt() == 0);
}

// Choice 0 gives every person of the context, and choice 1 resolves the stored selection, each
// entry widened according to its mode. No value means the persons could not be determined: no
// context, another choice, or data that did not read. An empty list means the choice was
// understood but yields nobody. Callers tell the two apart.
std::optional<QList<Person *>> ExportGEDCOMPane::personsSelectedForExport() const
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return std::nullopt;
    const int choice = valueForKey(latin(K::PersonsToExport)).toInt();
    if (choice == 0)
        return context->allPersonsInContext();
    if (choice != 1)
        return std::nullopt;
    bool ok = false;
    const auto selection = ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson::selectedPersonsFromData(
        valueForKey(latin(K::SelectedPersonsToExport)).toByteArray(), context, &ok);
    if (!ok)
        return std::nullopt;
    return ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson::personsToExportFromSelectedPersons(
        selection);
}

// Counts the persons after the entries are widened, so one entry with relatives can count for
// many. The whole selection is resolved again on each call, and an undetermined choice shows 0.
void ExportGEDCOMPane::updatePersonsCountLabel()
{
    if (!m_personsCountToExportLabel)
        return;
    const auto persons = personsSelectedForExport();
    m_personsCountToExportLabel->setText(
        LF(K::TextTable, "_ExportGEDCOMPane_PersonsToExportLabel", int(persons ? persons->size() : 0)));
}

// Falls back to the document's window while there is no content view. The result can be null.
QWidget *ExportGEDCOMPane::windowForAlerts() const
{
    if (contentView())
        return contentView()->window();
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    return document ? document->windowForSheet() : nullptr;
}

void ExportGEDCOMPane::alert(const QString &message, const QString &informative)
{
    askChoiceQuestion(
        windowForAlerts(), message, informative, {L("CoreCommon", "_Common_OKButton")}, nullptr);
}

// The order of the checks decides which alert appears. Choice 2, for example, passes the first
// two, gets no persons from personsSelectedForExport() and ends at the third.
void ExportGEDCOMPane::startGEDCOMExport()
{
    ManagedObjectContext *context = managedObjectContext();
    const int choice = valueForKey(latin(K::PersonsToExport)).toInt();
    if (!context || (choice == 0 && context->personCountInContext() == 0)) {
        alert(text("_ExportGEDCOMPane_NoPersonsPresentAlertMessage"),
            text("_ExportGEDCOMPane_NoPersonsPresentAlertInformative"));
        return;
    }
    const auto persons = personsSelectedForExport();
    // Takes in the selection that could not be read as well as the empty one. After this check,
    // missing persons can only come from a choice other than 0 and 1.
    if (choice == 1 && (!persons || persons->isEmpty())) {
        alert(text("_ExportGEDCOMPane_NoPersonsSelectedAlertMessage"),
            text("_ExportGEDCOMPane_NoPersonsSelectedAlertInformative"));
        return;
    }
    if (!persons) {
        // A choice that names no persons would write an empty file: say so instead.
        alert(text("_ExportGEDCOMPane_NoPersonsChosenAlertMessage"),
            text("_ExportGEDCOMPane_NoPersonsChosenAlertInformative"));
        return;
    }
    // Stays empty for a temporary package, whose name would mean nothing to the user.
    // completeBaseName() cuts off just the last suffix: "tree.old.db" proposes "tree.old".
    QString proposed;
    if (const CoreDataPackageController *package = packageController(); package && !package->isTemporaryURL())
        proposed = QFileInfo(package->url()).completeBaseName();
    // The panel is opened without blocking, so the pane may be gone by the time the answer
    // arrives; the QPointer is then null and the answer is dropped.
    QPointer<ExportGEDCOMPane> self = this;
    // A GEDCOM 7 file with its media packed goes out as a GEDZIP archive.
    const bool archive = valueForKey(latin(K::GedcomVersion)).toInt() == 1
        && valueForKey(latin(K::PictureFormat)).toInt() == GedcomExporter::MediaInArchive;
    QFileDialog *panel = FileSavePanel::savePanel(windowForAlerts(), proposed,
        archive ? QStringLiteral("gdz") : QStringLiteral("ged"), [self](const QString &path, QFileDialog *) {
            if (self)
                self->saveGEDCOMPanelDidEnd(path);
        });
    panel->open();
}

void ExportGEDCOMPane::saveGEDCOMPanelDidEnd(const QString &chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    QString path = chosenPath;
    if (DatabasesManager::sharedDatabasesManager()->isRunningInSandbox()) {
        // A sandbox may write only inside the chosen folder.
        QDir().mkpath(path);
        // The chosen name becomes a folder and is repeated for the file in it: "/x/tree" turns
        // into "/x/tree/tree.ged".
        path = QDir(path).filePath(QFileInfo(path).fileName() + QStringLiteral(".ged"));
    }
    // Resolved again rather than passed on from startGEDCOMExport(), since the options can change
    // while the panel is open. If no persons can be determined now, the exporter gets an empty
    // list.
    const auto persons = personsSelectedForExport();
    const int choice = valueForKey(latin(K::PersonsToExport)).toInt();
    // The exporter is given the bare pointer, so this one has to stay alive until exportFile() has
    // returned. It is let go before the alert opens.
    ProgressWindow::Pointer progress = ProgressWindow::make(windowForAlerts());
    GedcomExporter exporter(path, packageController());
    exporter.setProgressWindow(progress.get());
    if (choice == 0)
        exporter.useAllSources();
    const int encoding = valueForKey(latin(K::Encoding)).toInt();
    // A stored choice outside the table sets nothing, and the exporter keeps the encoding it
    // starts with.
    if (encoding >= 0 && encoding < int(std::size(kEncodings)))
        exporter.setEncoding(kEncodings[encoding]);
    exporter.setGedcomVersion(valueForKey(latin(K::GedcomVersion)).toInt() == 1
            ? GedcomExporter::Version::Gedcom70
            : GedcomExporter::Version::Gedcom551);
    exporter.setPersonsArray(persons.value_or(QList<Person *>()));
    exporter.setLineFeedCharater(valueForKey(latin(K::LineFeed)).toInt());
    exporter.setConvertDatesToGEDCOMStandard(valueForKey(latin(K::DateFormat)).toBool());
    exporter.setMediaPictureExportMode(valueForKey(latin(K::PictureFormat)).toInt());
    exporter.setExportMediaAudio(valueForKey(latin(K::ExportAudio)).toBool());
    exporter.setExportMediaVideos(valueForKey(latin(K::ExportVideos)).toBool());
    exporter.setExportMediaURLs(valueForKey(latin(K::ExportURLs)).toBool());
    exporter.setExportMediaPDFs(valueForKey(latin(K::ExportPDFs)).toBool());
    exporter.setExportNotes(valueForKey(latin(K::ExportNotes)).toBool());
    exporter.setHideInfoMarkedAsPrivate(valueForKey(latin(K::HidePrivateInfo)).toBool());
    exporter.setHideLivingPersonDetails(valueForKey(latin(K::HideLivingPersonsInfo)).toBool());
    Message message;
    const bool written = exporter.exportFile(&message);
    progress.reset();
    // Kept after success and failure alike, for lastExportMessage().
    m_lastExportMessage = message;
    // The result is told either way: where the file went, or why there is none.
    alert(written ? text("_ExportGEDCOMPane_ExportDoneAlertMessage")
                  : text("_ExportGEDCOMPane_ExportFailedAlertMessage"),
        message.text());
}

void ExportGEDCOMPane::selectPersonsToExport()
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    const auto selection = ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson::selectedPersonsFromData(
        valueForKey(latin(K::SelectedPersonsToExport)).toByteArray(), context);
    auto *sheet = new ExportGEDCOMPane_PersonSelectionSheet(packageController(), context, this);
    m_selectionSheet = sheet;
    sheet->openAsSheetModalForWindow(windowForAlerts());
    // setSelectedPersons() does nothing until manuallyCreateContentView() has made the table
    // models, so the selection is handed over after the sheet has been opened.
    sheet->setSelectedPersons(selection);
    sheet->release();
}

// Called by the sheet's done() before it closes, while its entries can still be read. The stored
// key is one that preferenceValueForKeyHasBeenChanged() watches for the count label.
void ExportGEDCOMPane::personSelectionSheetWillClose(ExportGEDCOMPane_PersonSelectionSheet *sheet)
{
    if (!sheet)
        return;
    setValueForKey(ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson::dataFromSelectedPersons(
                       sheet->selectedPersons()),
        latin(K::SelectedPersonsToExport));
}

// Built on the first call and kept in a mutable QPointer; if the bar is destroyed, the pointer
// turns null and the next call builds another. The casts are needed because the method is const
// while the bar and its action need a pane they can change.
QObject *ExportGEDCOMPane::touchBar() const
{
    if (m_touchBar)
        return m_touchBar;
    auto *bar = new TouchBar(const_cast<ExportGEDCOMPane *>(this));
    bar->setDefaultItemIdentifiers({latin(K::TouchBarStartExport)});
    QPointer<ExportGEDCOMPane> self = const_cast<ExportGEDCOMPane *>(this);
    bar->addItem(TouchBar::buttonItem(
        latin(K::TouchBarStartExport), text("_ExportGEDCOMPane_ExportGedcomFile"), QColor(), [self] {
            if (self)
                self->startGEDCOMExport();
        }));
    m_touchBar = bar;
    return bar;
}
