// The document's commands on the whole database: copies, backups, printing and the sheets and
// functions the menus open, and the table that gives each of them its row.
#include "app/Application/Documents/MyDocument.h"

#include "app/Application/ApplicationAlerts.h"
#include "app/Application/ApplicationLogging.h"
#include "app/Application/Documents/MyDocumentController.h"
#include "app/Application/Menus/MainMenu.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/FunctionPanes/Charts/DiagramPrinter.h"
#include "app/FunctionPanes/Edit/KekuleNumbers/KekuleNumberGenerator.h"
#include "app/FunctionPanes/Edit/Merge/PersonDuplicateSearchSheetOpening.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PageRangePrintingProtocol.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PathPaneContainerWindow.h"
#include "app/MainWindow/ProgressWindow.h"
#include "app/MainWindow/ViewForPrintingProtocol.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Gedcom/GedcomIssue.h"
#include "KinweaveCore/Merge/PersonDuplicateSearch.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/BackupManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"

#include "platform/ClassRegistry.h"
#include "platform/FileNames.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/Widgets/CommandTable.h"
#include "platform/Widgets/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace {
// The sheet that runs a duplicate search and shows its pairs, made with the configured search.

QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

// The optional printing hooks of a view are invokable methods of that name.
void callIfAnswered(QObject *view, const char *method)
{
    // The lookup needs the full signature, so "()" is added and only a method without parameters
    // counts as a hook. A view that lacks the hook is passed over silently, where a blind
    // invokeMethod would log a warning.
    if (view->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
        QMetaObject::invokeMethod(view, method, Qt::DirectConnection);
}

ViewForPrintingProtocol *printingAnswersOf(QObject *object)
{
    // The protocol is no QObject type that qobject_cast could find, so this is a cast across base
    // classes at run time. It gives null for a null object as well as for one that does not
    // implement the protocol, which is why callers pass unchecked pointers.
    return dynamic_cast<ViewForPrintingProtocol *>(object);
}

// The key window, its controller and, in a path window, the pane on screen: who may print by itself.
QList<ViewForPrintingProtocol *> printingChain(QWidget *window)
{
    // The order of the list matters: printDocument goes through it from the front and stops at the
    // first entry that prints by itself. Entries are borrowed pointers, to be used at once and not
    // kept.
    QList<ViewForPrintingProtocol *> chain;
    if (!window)
        return chain;
    if (ViewForPrintingProtocol *answers = printingAnswersOf(window))
        chain << answers;
    // The controller is not a member of the window but hangs on it as a dynamic property. A window
    // without that property yields a null pointer here and adds nothing.
    if (auto *controller = window->property(ResponderChain::windowControllerPropertyName).value<QObject *>())
        if (ViewForPrintingProtocol *answers = printingAnswersOf(controller))
            chain << answers;
    if (auto *pathWindow = qobject_cast<PathPaneContainerWindow *>(window)) {
        PathPaneContainerController *controller = pathWindow->pathPaneContainerController();
        // The pane needs no cast because its base class already is a ViewForPrintingProtocol. A
        // path window may have no controller or no current pane yet, and then the chain ends with
        // the entries before.
        if (BaseFunctionPaneController *pane = controller ? controller->currentPaneController() : nullptr)
            chain << pane;
    }
    return chain;
}
} // namespace

// MARK: the command table

namespace {
using DocumentCommand = CommandTable<MyDocument>::Command;

bool writable(const MyDocument &document)
{
    return !document.isReadOnly();
}

bool notClosed(const MyDocument &document)
{
    return !document.isClosed();
}

// Null when the document has no context or the context has no undo manager. Undo and redo both
// check for this, in the condition and again when they run.
UndoManager *undoManagerOf(const MyDocument &document)
{
    return document.managedObjectContext() ? document.managedObjectContext()->undoManager() : nullptr;
}

// Mirrors the order in which printDocument works: first whether something on screen prints by
// itself, then whether there is an object the document can print. Page setup uses the same
// condition as printing.
bool canPrint(const MyDocument &document)
{
    if (document.checkIfCurrentViewHandlesPrintingWithoutDocument())
        return true;
    // Asking may make a view for a print; the answer is all that is wanted here.
    QObject *printable = document.findObjectForPrinting();
    // The answer is kept before the object may be deleted below, because the pointer must not be
    // looked at afterwards.
    const bool found = printable;
    // Only objects made for the print belong to the caller. Without this delete each check of the
    // menu item could leave one such view behind, while a view that is on screen must stay
    // untouched.
    if (ViewForPrintingProtocol::isMadeForPrinting(printable))
        delete printable;
    return found;
}

// A sheet on the whole database, made by its class name; writableOnly: a read-only database refuses it.
DocumentCommand sheetCommand(const char *action, const char *titleKey, const char *className,
    bool writableOnly, CommandShortcut shortcut = {})
{
    // The lambdas keep the bare character pointer, not a copy of the text, and they live as long
    // as the static table. The class name must therefore be a string literal, as it is in every
    // row below.
    return {action, titleKey, shortcut,
        [className](MyDocument &document, QObject *) { document.openSheetNamed(QLatin1String(className)); },
        [className, writableOnly](const MyDocument &document) {
            // With writableOnly set, a read-only document disables the command even if the sheet
            // exists. With it unset, as for the slideshow configuration and the object lists, only
            // the registered class counts.
            return MyDocument::canOpenSheetNamed(QLatin1String(className))
                && !(writableOnly && document.isReadOnly());
        }};
}

// The event or fact types of one kind, by the entity name of the kind.
DocumentCommand conclusionTypesCommand(const char *action, const char *titleKey, const char *entityName)
{
    // The entity name is held as a pointer too and must be a literal. These sheets edit the types,
    // so unlike sheetCommand there is no choice: a read-only document refuses every one of them.
    return {action, titleKey, {},
        [entityName](MyDocument &document, QObject *) {
            document.openConclusionTypesSheet(QLatin1String(entityName));
        },
        [](const MyDocument &document) {
            return !document.isReadOnly() && MyDocument::canOpenConclusionTypesSheet();
        }};
}
} // namespace

const CommandTable<MyDocument> &MyDocument::commands()
{
    // Built once, on the first call, and shared by all documents. That is why no row may capture a
    // document: each gets the one concerned as an argument. A row holds the action, the key of its
    // title, the shortcut, what to do and the condition under which it is enabled.
    static const CommandTable<MyDocument> table = {
        {MainMenu::saveDocumentAction, "_MainMenu_Save", QKeySequence::Save,
            [](MyDocument &document, QObject *) { document.saveDocument(); }, writable},
        // Undo changes the database, which a read-only one refuses.
        {MainMenu::undoAction, "_MainMenu_Undo", QKeySequence::Undo,
            [](MyDocument &document, QObject *) {
                // The manager is fetched anew instead of being relied on from the validation, so
                // the command does nothing if there is none at this moment.
                if (UndoManager *undo = undoManagerOf(document))
                    undo->undo();
            },
            [](const MyDocument &document) {
                UndoManager *undo = undoManagerOf(document);
                return undo && !document.isReadOnly() && undo->canUndo();
            }},
        {MainMenu::redoAction, "_MainMenu_Redo", QKeySequence::Redo,
            [](MyDocument &document, QObject *) {
                if (UndoManager *undo = undoManagerOf(document))
                    undo->redo();
            },
            [](const MyDocument &document) {
                UndoManager *undo = undoManagerOf(document);
                return undo && !document.isReadOnly() && undo->canRedo();
            }},
        {MainMenu::printDocumentAction, "_MainMenu_Print", QKeySequence::Print,
            [](MyDocument &document, QObject *) { document.printDocument(); }, canPrint},
        {MainMenu::runPageLayoutAction, "_MainMenu_PageSetup",
            QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
            [](MyDocument &document, QObject *) { document.runPageLayout(); }, canPrint},
        {MainMenu::exportKWVAction, "_MainMenu_ExportCopy", {},
            [](MyDocument &document, QObject *) { document.exportKWV(); }, notClosed},
        {MainMenu::createBackupAction, "_MainMenu_CreateBackup", {},
            [](MyDocument &document, QObject *) { document.createBackup(); },
            [](const MyDocument &document) {
                return !document.isUntitled();
            }},
        {MainMenu::performSearchAction, "_MainMenu_Search", QKeySequence::Find,
            [](MyDocument &document, QObject *) {
                document.selectFunctionInMainWindow(QStringLiteral("Search"));
            },
            notClosed},
        {MainMenu::exportGedcomFileAction, "_MainMenu_ExportGedcom", {},
            [](MyDocument &document, QObject *) {
                document.selectFunctionInMainWindow(QStringLiteral("ExportGEDCOM"));
            },
            notClosed},
        {MainMenu::addGedcomFileAction, "_MainMenu_AddGedcom", {},
            [](MyDocument &document, QObject *) { document.addGedcomFile(); },
            [](const MyDocument &document) {
                return notClosed(document) && writable(document);
            }},
        // The pairs found by a merge and the duplicate persons are shown by the same sheet.
        {MainMenu::mergeGedcomFileAction, "_MainMenu_MergeGedcom", {},
            [](MyDocument &document, QObject *) { document.mergeGedcomFile(); },
            [](const MyDocument &document) {
                // The sheet is part of the condition because a merge ends by showing the found
                // pairs in it. Without the sheet the persons of the file would be added and the
                // pairs never offered.
                return notClosed(document) && writable(document) && canShowPersonDuplicateSearchSheet();
            }},
        {MainMenu::openMergePersonsSheetAction, "_MainMenu_MergePersons", {},
            [](MyDocument &document, QObject *) { document.showPersonDuplicateSearchSheet(false, {}); },
            [](const MyDocument &document) {
                return writable(document) && canShowPersonDuplicateSearchSheet();
            }},
        {MainMenu::resetKekuleNumbersAction, "_MainMenu_ResetKekuleNumbers", {},
            [](MyDocument &document, QObject *) { document.resetKekuleNumbers(); },
            [](const MyDocument &document) {
                return notClosed(document) && writable(document);
            }},
        // Sent by the items that offer a number; the number rides on the item.
        {MainMenu::setKekuleNumberAction, nullptr, {},
            [](MyDocument &document, QObject *sender) {
                // Two kinds of sender are understood: a QAction carries the number in its data,
                // any other object in its "kekuleNumber" property. A missing sender, or one
                // without a usable number, gives 0, and that 0 is passed on to the pane like any
                // other number.
                auto *item = qobject_cast<QAction *>(sender);
                document.setKekuleNumber(item ? item->data().toLongLong()
                                              : (sender ? sender->property("kekuleNumber").toLongLong() : 0));
            },
            [](const MyDocument &document) {
                return document.canSetKekuleNumber();
            }},
        sheetCommand(MainMenu::openEditLabelsSheetAction, "_MainMenu_EditLabels", "EditLabelsSheet", true),
        sheetCommand(MainMenu::openEditSourceRepositoriesSheetAction, "_MainMenu_EditSourceRepositories",
            "EditSourceRepositoriesSheet", true),
        sheetCommand(MainMenu::openFindMissingCoordinatesForPlacesSheetAction,
            "_MainMenu_FindMissingCoordinates", "FindMissingCoordinatesForPlacesSheet", true),
        sheetCommand(MainMenu::openAdressBookImportAction, "_MainMenu_AddressBookImport",
            "AdressBookImportDialog", true),
        sheetCommand(MainMenu::openMergeSheetAction, "_MainMenu_MergeDatabases", "MergeSheet", true),
        sheetCommand(MainMenu::openSearchAndReplaceSheetAction, "_MainMenu_SearchAndReplace",
            "DatabaseMaintenanceSearchAndReplace", true),
        sheetCommand(MainMenu::showSlideshowConfigurationSheetAction, "_MainMenu_SlideshowConfiguration",
            "SlideshowConfigurationSheet", false),
        sheetCommand(MainMenu::showObjectListsAction, "_MainMenu_ShowObjectLists",
            "SectionedObjectListsSheet", false, QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_L)),
        conclusionTypesCommand(MainMenu::editPersonEventTypesAction, "_MainMenu_EditPersonEventTypes",
            "ConclusionPersonEventType"),
        conclusionTypesCommand(MainMenu::editFamilyEventTypesAction, "_MainMenu_EditFamilyEventTypes",
            "ConclusionFamilyEventType"),
        conclusionTypesCommand(
            MainMenu::editPersonFactTypesAction, "_MainMenu_EditPersonFactTypes", "ConclusionPersonFactType"),
    };
    return table;
}

bool MyDocument::respondsToAction(const QString &action) const
{
    return commands().responds(action);
}

// Runs the condition of the action's row against this document. The methods behind the commands
// mostly repeat their own checks, since they are also reached without going through the table.
bool MyDocument::validateAction(const QString &action) const
{
    return commands().validate(*this, action);
}

void MyDocument::performAction(const QString &action, QObject *sender)
{
    commands().perform(*this, action, sender);
}

// MARK: sheets and functions

bool MyDocument::openSheetNamed(const QString &className)
{
    QWidget *window = windowForSheet();
    // The same registry question as in canOpenSheetNamed, so an enabled menu item and this method
    // agree. The template arguments are part of the question: they describe a sheet made from a
    // context alone, which is why the conclusion types sheet, which also takes an entity name, has
    // a method of its own.
    if (!window || !ClassRegistry::canCreate<BaseSheet, ManagedObjectContext *>(className))
        return false;
    BaseSheet *sheet =
        ClassRegistry::create<BaseSheet, ManagedObjectContext *>(className, managedObjectContext());
    if (!sheet)
        return false;
    // Returns while the sheet is still open, so a result of true says that it was shown and
    // nothing about what the user did in it. The release has to come after this call, once the
    // sheet holds itself.
    sheet->openAsSheetModalForWindow(window);
    // The open sheet holds itself; it goes once it has closed.
    sheet->release();
    return true;
}

namespace {
// Shared by the method that opens the sheet and the one that tells whether it can be opened, so
// that both always ask for the same class.
constexpr char conclusionTypesSheetClassName[] = "EditConclusionTypesSheet";
} // namespace

bool MyDocument::openConclusionTypesSheet(const QString &conclusionTypeEntityName)
{
    QWidget *window = windowForSheet();
    const QString name = QString::fromLatin1(conclusionTypesSheetClassName);
    if (!window || !canOpenConclusionTypesSheet())
        return false;
    // The argument types must match those asked for in canOpenConclusionTypesSheet. The entity
    // name selects which kind of types the one sheet class edits, for example
    // "ConclusionPersonFactType".
    BaseSheet *sheet = ClassRegistry::create<BaseSheet, ManagedObjectContext *, QString>(
        name, managedObjectContext(), conclusionTypeEntityName);
    if (!sheet)
        return false;
    sheet->openAsSheetModalForWindow(window);
    // Gives up this method's hold, as in openSheetNamed, and only after the sheet has been opened.
    sheet->release();
    return true;
}

bool MyDocument::canOpenConclusionTypesSheet()
{
    return ClassRegistry::canCreate<BaseSheet, ManagedObjectContext *, QString>(
        QString::fromLatin1(conclusionTypesSheetClassName));
}

bool MyDocument::canOpenSheetNamed(const QString &className)
{
    return ClassRegistry::canCreate<BaseSheet, ManagedObjectContext *>(className);
}

void MyDocument::selectFunctionInMainWindow(const QString &identifier)
{
    // Without a main window the request is dropped silently.
    if (MainWindow *window = mainWindow())
        window->selectFunctionWithIdentifier(identifier);
}

// MARK: GEDCOM into the open database

bool MyDocument::canShowPersonDuplicateSearchSheet()
{
    return PersonDuplicateSearchSheetOpening::canOpen();
}

// Serves two commands. From the menu, afterMerge is false and the list empty, so the search is not
// narrowed to certain persons. After a merge, existing must hold the persons that were in the
// database before the import.
void MyDocument::showPersonDuplicateSearchSheet(bool afterMerge, const QList<Person *> &existing)
{
    QWidget *window = windowForSheet();
    ManagedObjectContext *context = managedObjectContext();
    // Checked here as well because the import calls this method directly, after running events
    // during which the window may have gone.
    if (!window || !context || !canShowPersonDuplicateSearchSheet())
        return;
    // Held by a shared pointer, so the search can live on with the sheet after this method has
    // returned.
    auto search = std::make_shared<PersonDuplicateSearch>(context);
    search->setIncludeEmptyMatches(false);
    if (afterMerge) {
        // Only pairs of a person that was there and one that came with the file.
        search->setPersonsToMatch(existing);
        // The same persons are given to both settings, and together they leave only mixed pairs.
        // With A and B in the database and C and D from the file, A and B are the ones to match
        // but are excluded as matches, so A-C or B-D can turn up, while A-B and C-D cannot.
        search->setPersonsToExcludeFromMatches(QSet<Person *>(existing.cbegin(), existing.cend()));
    }
    PersonDuplicateSearchSheetOpening::open(search, window);
}

void MyDocument::addGedcomFile()
{
    chooseGedcomFile(false);
}

void MyDocument::mergeGedcomFile()
{
    chooseGedcomFile(true);
}

// Shows one or two panels and returns at once; the import starts later from their signals. Since
// the document can change state while a panel is open, importGedcomFileIntoDatabase repeats the
// checks made here.
void MyDocument::chooseGedcomFile(bool merge)
{
    if (m_closed || isReadOnly())
        return;
    QWidget *window = windowForSheet();
    auto *panel = new QFileDialog(window,
        text(merge ? "_MyDocument_MergeGedcomFileOpenPanelMessage"
                   : "_MyDocument_AddGedcomFileOpenPanelMessage"));
    panel->setObjectName(QStringLiteral("AddGedcomFileOpenPanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    const QPointer<MyDocument> self(this);
    // With this document as the context of the connection, the lambda is dropped when the document
    // is destroyed. The QPointer is handed on to the second panel's lambda for the same reason.
    connect(panel, &QFileDialog::fileSelected, this, [self, merge, window](const QString &file) {
        if (!self)
            return;
        // Outside a sandbox the file's surroundings can be read, so one panel is enough and the
        // media folder stays empty. Inside one, the user has to choose the media folder in a
        // second panel before the import can reach it.
        if (!DatabasesManager::sharedDatabasesManager()->isRunningInSandbox()) {
            // Media files are found beside the file or where it names them.
            self->importGedcomFileIntoDatabase(file, merge, true, QString());
            return;
        }
        auto *folders = new QFileDialog(window, text("_MyDocument_GEDCOMImportSelectMediaFolderMessage"));
        folders->setObjectName(QStringLiteral("GedcomMediaFolderPanel"));
        folders->setFileMode(QFileDialog::Directory);
        folders->setOption(QFileDialog::ShowDirsOnly);
        folders->setAttribute(Qt::WA_DeleteOnClose);
        folders->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
        // The two signals have separate lambdas, and this string carries the folder from one to
        // the other. It is shared because both outlive this block, and it stays empty if no folder
        // is chosen.
        auto chosen = std::make_shared<QString>();
        connect(
            folders, &QFileDialog::fileSelected, self, [chosen](const QString &folder) { *chosen = folder; });
        // Listens to finished and not to fileSelected, because the import must also go on when the
        // folder panel is cancelled. The string is then empty, so importMedia becomes false and
        // the file is read without its media.
        connect(folders, &QDialog::finished, self, [self, file, merge, chosen](int) {
            if (self)
                self->importGedcomFileIntoDatabase(file, merge, !chosen->isEmpty(), *chosen);
        });
        folders->open();
    });
    panel->open();
}

bool MyDocument::importGedcomFileIntoDatabase(
    const QString &path, bool merge, bool importMedia, const QString &mediaFolder)
{
    ManagedObjectContext *context = managedObjectContext();
    // The panels did not block, so the document may have been closed or lost its context since the
    // file was asked for.
    if (m_closed || !context || isReadOnly())
        return false;
    // Must be taken before the import: afterwards the context holds old and new persons together
    // and nothing here could tell them apart. Adding without a merge has no use for the list and
    // leaves it empty.
    const QList<Person *> existing = merge ? context->allPersonsInContext() : QList<Person *>();
    const QPointer<MyDocument> self(this);
    ProgressWindow::Pointer progress = ProgressWindow::make(windowForSheet());
    progress->setIcon(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GedcomIcon")));
    progress->setInformativeTextString(MyDocumentController::fileNameForProgress(path));
    progress->setProgress(-1);
    Message error;
    bool imported = false;
    {
        // The importer gets a bare pointer to the progress window. The block makes sure that it is
        // destroyed before that window is closed.
        GedcomImporter importer(context);
        importer.setShouldImportMedia(importMedia);
        importer.setPathToImportMedia(mediaFolder);
        importer.setProgressWindow(progress.get());
        importer.setAskForCustomGEDCOMEncoding(&MyDocumentController::askForCustomGEDCOMEncoding);
        // What the file held that could not be taken is shown, as for a new database.
        importer.setAnalyzerAction([](GedcomImporter *which) {
            if (MyDocumentController *controller = MyDocumentController::sharedDocumentController())
                controller->runGedcomImportAnalyzerForImporter(which);
        });
        imported = importer.importFileAtPath(path, &error);
    }
    // Closed ahead of the check below, so that the window also goes when the document has closed
    // during the import. From here on members may be touched only after that check.
    progress->close();
    // The progress window let events run: the document may have closed meanwhile.
    if (!self || m_closed)
        return false;
    // The case then goes through the same steps as a successful import, including the sheet when
    // merging.
    if (!imported && error.key() == QLatin1String(GedcomIssueKey::ErrorNoRecords))
        imported = true; // a file without records brought in nothing, which is no failure
    if (!imported) {
        // Leaves before the undo actions are cleared and the package is reported as changed; both
        // happen only for an import that counts as done.
        showNonBlockingAlert(windowForSheet(), QMessageBox::Warning, "GedcomImportFailedAlert",
            text("_MyDocument_GedcomImportFailedMessage"), error.text());
        return false;
    }
    // An added file cannot be taken back step by step.
    if (!merge && context->undoManager())
        context->undoManager()->removeAllActions();
    // Reported for both kinds of import, and before the sheet opens, because the persons of the
    // file are already in the context whatever is done with the pairs.
    packageDidChange();
    if (merge)
        showPersonDuplicateSearchSheet(true, existing);
    return true;
}

// MARK: ancestor numbers

void MyDocument::resetKekuleNumbers()
{
    // The same condition as in the command table, repeated for callers that do not come through
    // it.
    if (m_closed || isReadOnly())
        return;
    KekuleNumberGenerator(managedObjectContext()).resetKekuleNumbers();
}

namespace {
// The pane on screen takes a number when it has an invokable setKekuleNumber(qint64).
BaseFunctionPaneController *paneTakingKekuleNumber(MainWindow *window)
{
    PathPaneContainerController *controller = window ? window->pathPaneContainerController() : nullptr;
    BaseFunctionPaneController *pane = controller ? controller->currentPaneController() : nullptr;
    // The signature has to match exactly, including the parameter type. A pane whose method takes
    // an int, for example, is not found and the command stays disabled.
    if (pane && pane->metaObject()->indexOfMethod("setKekuleNumber(qint64)") >= 0)
        return pane;
    return nullptr;
}
} // namespace

bool MyDocument::canSetKekuleNumber() const
{
    // Depends on the pane that is on screen at this moment, so the answer changes as the user
    // moves between functions.
    return !m_closed && !isReadOnly() && paneTakingKekuleNumber(mainWindow());
}

bool MyDocument::setKekuleNumber(qint64 number)
{
    if (!canSetKekuleNumber())
        return false;
    // The pane is looked up a second time without a null check, which holds because
    // canSetKekuleNumber has just found it and nothing runs in between. The direct connection
    // makes the call before returning. The result tells whether the method was called, not what
    // the pane did with the number.
    return QMetaObject::invokeMethod(
        paneTakingKekuleNumber(mainWindow()), "setKekuleNumber", Qt::DirectConnection, Q_ARG(qint64, number));
}

// MARK: a copy of the package

void MyDocument::exportKWV()
{
    // There is no package to copy until the document has been saved once, so the user is told to
    // save first instead of being shown a panel.
    if (isUntitled() || m_path.isEmpty()) {
        showNonBlockingAlert(nullptr, QMessageBox::Warning, "ExportKWVSaveFirstAlert",
            text("_MyDocument_ExportKWVFamiledSaveFirstMessage"),
            text("_MyDocument_ExportKWVFamiledSaveFirstInformative"));
        return;
    }
    QWidget *window = windowForSheet();
    auto *panel = new QFileDialog(window, text("_MyDocument_ExportKWVSavePanelMessage"));
    panel->setObjectName(QStringLiteral("ExportKWVSavePanel"));
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setNameFilter(QStringLiteral("*.") + QLatin1String(CoreDataPackageController::packageExtension));
    panel->setDefaultSuffix(QLatin1String(CoreDataPackageController::packageExtension));
    // Suggests the package's own name. completeBaseName cuts off only the last extension, so a
    // name with further dots, such as "Family.2" before the extension, keeps them.
    panel->selectFile(FileNames::fromTitle(
        QFileInfo(m_path).completeBaseName(), QLatin1String(CoreDataPackageController::packageExtension)));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // Fixed when the panel opens: if the document's path changes while the panel is up, the copy
    // is still made from the package the user started with.
    const QString source = m_path;
    // The window may be closed while the panel is open. The pointer then becomes null and the
    // alerts below appear without a parent instead of using a deleted window.
    const QPointer<QWidget> guardedWindow = window;
    connect(panel, &QFileDialog::fileSelected, this, [source, guardedWindow](const QString &target) {
        Message error;
        // A static function that gets both paths, so the lambda touches no member of the document.
        if (!MyDocumentController::exportKWVFileAtURL(source, target, &error)) {
            showNonBlockingAlert(guardedWindow, QMessageBox::Warning, "ExportKWVFailedAlert",
                text("_MyDocument_ExportKWVFailedMessage"), error.text());
            return;
        }
        // Said where it went: the panel may have put it in a folder the user does not see now.
        showNonBlockingAlert(guardedWindow, QMessageBox::Information, "ExportKWVFinishedAlert",
            text("_MyDocument_ExportKWVFinishedMessage").arg(QFileInfo(target).fileName()),
            text("_MyDocument_ExportKWVFinishedInformative")
                .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath())));
    });
    panel->open();
}

// MARK: backups

bool MyDocument::createBackup()
{
    // Refused without an alert, unlike exportKWV; the caller learns of it only from the result.
    if (isUntitled() || m_path.isEmpty())
        return false;
    ProgressWindow::Pointer progress = ProgressWindow::make(windowForSheet());
    progress->setHeadlineTextString(text("_MyDocument_CreatingBackupProgressHeadline"));
    progress->setInformativeTextString(text("_MyDocument_CreatingBackupProgressInformative"));
    progress->setIcon(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("DocIcon")));
    progress->open();
    progress->setProgress(-1);
    Message error;
    // The copy is made within this call, between opening and closing the progress window. The
    // result is the path of the backup, and an empty one means failure, with the reason in error.
    const QString backup =
        BackupManager::sharedBackupManager()->copyDatabaseAtURLToBackup(m_path, false, &error);
    progress->close();
    if (backup.isEmpty()) {
        showNonBlockingAlert(windowForSheet(), QMessageBox::Warning, "CreateBackupFailedAlert",
            text("_MyDocument_CreateBackupFailedMessage"), error.text());
        return false;
    }
    showNonBlockingAlert(windowForSheet(), QMessageBox::Information, "BackupCreatedAlert",
        text("_MyDocument_BackupCreatedMessage"),
        text("_MyDocument_BackupCreatedInformative")
            .arg(QDir::toNativeSeparators(QFileInfo(backup).absolutePath())));
    return true;
}

// MARK: printing

QPrinter *MyDocument::printInfo()
{
    // Made at the first use and kept for the document's lifetime; callers borrow the pointer. Page
    // setup and all printing share this one printer, so whoever changes its layout for a single
    // print has to put it back.
    if (!m_printInfo)
        m_printInfo = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printInfo.get();
}

QPageLayout MyDocument::printPageLayout()
{
    return printInfo()->pageLayout();
}

void MyDocument::setPrintInfo(const QPageLayout &layout)
{
    printInfo()->setPageLayout(layout);
    // Posted after the layout is set, so that an observer asking for printPageLayout gets the new
    // one. The temporary changes made while printing go straight to the printer and post nothing.
    NotificationCenter::defaultCenter()->post(QString::fromLatin1(WindowDocumentKeys::PrintInfoChanged));
}

void MyDocument::runPageLayout()
{
    QWidget *window = windowForSheet();
    auto *dialog = new QPageSetupDialog(printInfo(), window);
    dialog->setObjectName(QStringLiteral("PageSetupDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The dialog works on the document's printer itself, so on acceptance the new layout is
    // already in it. It is passed through setPrintInfo again for the sake of the notification; a
    // cancelled dialog posts none.
    connect(dialog, &QDialog::accepted, this, [this] { setPrintInfo(printInfo()->pageLayout()); });
    dialog->open();
}

QWidget *MyDocument::keyWindowForPrinting() const
{
    QWidget *active = QApplication::activeWindow();
    // A window of another document, or none: this document prints what its own window shows.
    if (active && active->property(ResponderChain::documentPropertyName).value<QObject *>() == this)
        return active;
    return mainWindow();
}

bool MyDocument::checkIfCurrentViewHandlesPrintingWithoutDocument() const
{
    // Only asks; nothing is printed here. One entry that prints by itself is enough, whichever
    // place in the chain it has.
    const QList<ViewForPrintingProtocol *> chain = printingChain(keyWindowForPrinting());
    return std::any_of(chain.cbegin(), chain.cend(),
        [](ViewForPrintingProtocol *answers) { return answers->handlesPrintingWithoutDocument(); });
}

// Asks the window first and then its controller, but not the pane, which printingChain does
// include. The first that implements the protocol decides, even if its answer is null. The result
// may have been made for this print, and then the caller has to delete it, as canPrint and
// printDocumentWithSettings do.
QObject *MyDocument::findObjectForPrinting() const
{
    QWidget *window = keyWindowForPrinting();
    if (ViewForPrintingProtocol *answers = printingAnswersOf(window))
        return answers->objectForPrinting();
    QObject *controller =
        window ? window->property(ResponderChain::windowControllerPropertyName).value<QObject *>() : nullptr;
    if (ViewForPrintingProtocol *answers = printingAnswersOf(controller))
        return answers->objectForPrinting();
    return nullptr;
}

void MyDocument::printDocument()
{
    for (ViewForPrintingProtocol *answers : printingChain(keyWindowForPrinting())) {
        // This call prints and reports whether it did. The first entry that did ends the command,
        // so nothing is printed twice; if none did, the document prints with the print panel.
        if (answers->printNowWithoutDocument())
            return;
    }
    printDocumentWithSettings(true);
}

void MyDocument::printDocumentWithSettings(bool showPrintPanel)
{
    QObject *printable = findObjectForPrinting();
    // Guarded pointers, because the print dialog does not block: the chart or view may be gone by
    // the time the user answers, and the lambda below then finds null and prints nothing.
    QPointer<DiagramObjectsContainer> chart = qobject_cast<DiagramObjectsContainer *>(printable);
    QPointer<QWidget> view = qobject_cast<QWidget *>(printable);
    // A view made for this print goes when the print is done or declined.
    const bool ownsView = ViewForPrintingProtocol::isMadeForPrinting(view);
    // A chart keeps the page format it was first printed with.
    if (chart && !chart->lastUsedPrintInfo().isValid())
        chart->setLastUsedPrintInfo(printInfo()->pageLayout());
    const bool printsChart = chart && chart->lastUsedPrintInfo().isValid();
    // Reached when nothing was found or when the object is neither a chart nor a widget. An object
    // made for this print must still be deleted, since no later step will do it.
    if (!printsChart && !view) {
        if (ViewForPrintingProtocol::isMadeForPrinting(printable))
            delete printable;
        showNonBlockingAlert(windowForSheet(), QMessageBox::Warning, "NothingToPrintAlert",
            text("_MyDocument_NothingToPrintMessage"), QString());
        return;
    }
    // The chart's page format for this print only; the document's page setup stays.
    const QPageLayout documentLayout = printInfo()->pageLayout();
    // Set before the dialog is made, so that the dialog starts out with the chart's page format.
    if (printsChart)
        printInfo()->setPageLayout(chart->lastUsedPrintInfo());
    // Runs once, either directly or when the dialog finishes. The order matters: the chart is
    // printed while its layout is still in the printer, and a view made for the print is given up
    // last.
    auto print = [this, printsChart, chart, view, documentLayout, ownsView](bool accepted) {
        if (accepted && printsChart && chart)
            printDiagram(chart, printInfo());
        else if (accepted && !printsChart && view)
            printView(view, printInfo());
        // Also done when the user declines. Changes to the page made in the dialog are therefore
        // lost for a chart, but remain in the document's printer when a view was printed.
        if (printsChart)
            printInfo()->setPageLayout(documentLayout);
        // Deferred, because this can run inside a signal of the dialog while events for the view
        // are still waiting.
        if (ownsView && view)
            view->deleteLater();
    };
    if (!showPrintPanel) {
        print(true);
        return;
    }
    QWidget *window = windowForSheet();
    auto *dialog = new QPrintDialog(printInfo(), window);
    dialog->setObjectName(QStringLiteral("PrintDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The finished signal comes for both answers, unlike accepted. A declined print needs it too,
    // to restore the layout and to give up the view.
    connect(dialog, &QDialog::finished, this, [print](int result) { print(result == QDialog::Accepted); });
    dialog->open();
}

bool MyDocument::printView(QWidget *view, QPrinter *printer)
{
    if (!view || !printer)
        return false;
    // A view that knows its own pages is not scaled and cut here, and it gets neither of the two
    // printing hooks.
    if (auto *pages = dynamic_cast<PageRangePrintingProtocol *>(view))
        return printPageRange(view, pages, printer);
    // Called before the view's size is read, so a view that changes its size in this hook is
    // printed at the new one. The matching end hook is called on both ways out below, even if the
    // printer could not be started.
    callIfAnswered(view, "beginPrintingOperation");
    // If nobody answers, both stay 1 and the whole view is fitted to a single page.
    unsigned horizontal = 1;
    unsigned vertical = 1;
    QWidget *window = keyWindowForPrinting();
    QObject *controller =
        window ? window->property(ResponderChain::windowControllerPropertyName).value<QObject *>() : nullptr;
    // The first of these that implements the protocol decides both directions and the rest are not
    // asked. Null entries are harmless, as the cast turns them into no answer.
    for (QObject *candidate : {controller, static_cast<QObject *>(window), static_cast<QObject *>(view)}) {
        if (ViewForPrintingProtocol *answers = printingAnswersOf(candidate)) {
            horizontal = answers->horizontalPagination();
            vertical = answers->verticalPagination();
            break;
        }
    }
    // The view fills the paper for this print only; the page setup the user chose stays for the next.
    const QPageLayout chosen = printer->pageLayout();
    printer->setFullPage(false);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    bool printed = false;
    QPainter painter;
    if (painter.begin(printer)) {
        const QRectF page = printer->pageRect(QPrinter::DevicePixel);
        // At least one pixel each way, because the size is a divisor below and an empty view would
        // divide by zero.
        const QSize size = view->size().expandedTo(QSize(1, 1));
        // Screen pixels at their size on paper unless the pages are to be fitted.
        double scale = printer->resolution() / double(view->logicalDpiX());
        // At 1200 dots per inch on paper and 96 on screen the scale starts as 12.5. A view 1920
        // pixels wide on a page 9600 wide gets 9600 / 1920 = 5 instead, so it fits across one
        // page. A narrow view is enlarged in the same way.
        if (horizontal == 1)
            scale = page.width() / size.width();
        // Only ever lowers the scale, so a width fitted above still fits. One scale serves both
        // directions, which keeps the proportions.
        if (vertical == 1)
            scale = std::min(scale, page.height() / size.height());
        // The small amount taken off keeps rounding from adding an empty page when the height fits
        // exactly and the quotient comes out just above 1. With scale 5, a view 4000 pixels high
        // on a page 13200 high gives 20000 / 13200, about 1.5, and so 2 pages.
        const int pagesDown = std::max(1, int(std::ceil(size.height() * scale / page.height() - 1e-9)));
        const int pagesAcross = std::max(1, int(std::ceil(size.width() * scale / page.width() - 1e-9)));
        bool first = true;
        for (int y = 0; y < pagesDown; ++y) {
            for (int x = 0; x < pagesAcross; ++x) {
                // The painter has already begun the first page, so a new one is started only
                // between pages. They come out row by row, from left to right.
                if (!first)
                    printer->newPage();
                first = false;
                painter.save();
                // Moves before scaling, so the offset is in printer pixels: the second page across
                // is shifted by exactly one page width. The other way round the scale would
                // multiply the offset.
                painter.translate(-x * page.width(), -y * page.height());
                painter.scale(scale, scale);
                // The whole view is drawn for every page and the paper's edge cuts out the part
                // that belongs there. With DrawChildren alone the child widgets are drawn but not
                // the window background.
                view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
                painter.restore();
            }
        }
        printed = painter.end();
    } else {
        qCWarning(lcApplication) << "The printer could not be started for" << printer->outputFileName();
    }
    // Brings back the margins set to 0 above, and does so even if printing failed.
    printer->setPageLayout(chosen);
    callIfAnswered(view, "endPrintingOperation");
    return printed;
}

bool MyDocument::printPageRange(QWidget *view, PageRangePrintingProtocol *pages, QPrinter *printer)
{
    // The user's margins stay in force here, unlike in printView. The layout is remembered because
    // the pages may set their own while printing.
    const QPageLayout chosen = printer->pageLayout();
    printer->setFullPage(false);
    const bool printed = PageRangePrintingProtocol::printPages(pages, printer);
    if (!printed)
        qCWarning(lcApplication) << "The report's pages could not be printed to" << printer->outputFileName();
    printer->setPageLayout(chosen);
    return printed;
}

bool MyDocument::printDiagram(DiagramObjectsContainer *container, QPrinter *printer)
{
    if (!container || !printer)
        return false;
    DiagramPrinter diagramPrinter(container);
    int firstPage = 1;
    // Starts at 0, so a printer that fills in no page count is treated as having nothing to print.
    int pageCount = 0;
    diagramPrinter.knowsPageRange(&firstPage, &pageCount);
    // A chart whose pages are all empty and left out.
    if (pageCount < 1) {
        showNonBlockingAlert(windowForSheet(), QMessageBox::Warning, "NothingToPrintAlert",
            text("_MyDocument_NothingToPrintMessage"), QString());
        return false;
    }
    printer->setFullPage(false);
    // The page layout is not restored here. printDocumentWithSettings has set the chart's format
    // on this printer and puts the document's own back after this method returns, whatever the
    // result.
    if (!diagramPrinter.print(printer)) {
        showNonBlockingAlert(windowForSheet(), QMessageBox::Warning, "PrintFailedAlert",
            text("_MyDocument_PrintFailedMessage"), printer->outputFileName());
        return false;
    }
    return true;
}
