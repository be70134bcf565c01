/*
 * Provides the source editor's pane: which source it shows, how sources are counted, created and
 * removed, which blocks the sheet consists of and what the bottom bar offers. Most methods answer
 * questions of BaseObjectEditSheetPane, which drives the pane; the static ones work from a
 * description or hand-off data before a pane exists. Objects come from the document's managed
 * object context, and without one the count is 0 and the lookups give null. The FamilySearch
 * button depends on the account's state, so it is made on demand and deleted when the account no
 * longer qualifies.
 */
#include "app/FunctionPanes/Edit/EditSourceSheetPane/EditSourceSheetPane.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(EditSourceSheetPane)

namespace {
// Used both in the list of blocks and in the width override, which have to agree on the exact
// name.
inline constexpr char MediaContentView[] = "SharedEditSheetContentSubView_MediaContentView";

QString sourceKey()
{
    return QString::fromLatin1(MainWindowKeys::SourceObjectAttributeKey);
}

QString text(const char *key)
{
    return L(EditSourceKeys::TextTable, key);
}
} // namespace

QString EditSourceSheetPaneNoSourcePlaceholderView::placeholderText() const
{
    return text("_EditSourceSheet_NoSourcePresentMessage");
}

EditSourceSheetPane::EditSourceSheetPane(const FunctionPaneDescription &description)
    : BaseObjectEditSheetPane(description)
{
}

// Null when nothing is selected, and also when the current object is not a source.
Source *EditSourceSheetPane::currentSource() const
{
    return dynamic_cast<Source *>(currentObject());
}

// Adds the title to the pane's name after a space: a source titled "Parish register" gives the
// name followed by "Parish register". Without a valid source or with an empty title the plain name
// stands alone.
QString EditSourceSheetPane::displayNameWithDescription(const FunctionPaneDescription &description)
{
    QString name = text("_EditSourceSheetPane");
    if (auto *source = dynamic_cast<Source *>(validObjectOfDescription(description, sourceKey()));
        source && !source->title().isEmpty())
        name += QLatin1Char(' ') + source->title();
    return name;
}

QImage EditSourceSheetPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditSourceMaskIcon"));
}

bool EditSourceSheetPane::isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description)
{
    // A description that names no source is valid and opens the pane without a particular one. One
    // that does name a source is valid only while that source can still be found.
    return !description.localFunctionPaneAttributes().contains(sourceKey())
        || validObjectOfDescription(description, sourceKey());
}

QString EditSourceSheetPane::handoffFunctionPaneIdentifier()
{
    return QString::fromLatin1(EditSourceKeys::HandoffIdentifier);
}

bool EditSourceSheetPane::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument)
{
    ManagedObjectContext *context = inDocument ? inDocument->managedObjectContext() : nullptr;
    // The hand-off is accepted only if this document holds a source with the ID sent along; the
    // pointer found is used just as a yes or no.
    return context
        && context->objectForUniqueID(
            userInfo.value(QString::fromLatin1(EditSourceKeys::HandoffSourceIDKey)).toString(),
            QStringLiteral("Source"));
}

QString EditSourceSheetPane::objectParameterKey() const
{
    return sourceKey();
}

QString EditSourceSheetPane::listSubViewControllerName() const
{
    return QStringLiteral("SectionedSourceListSubViewController");
}

QString EditSourceSheetPane::listSplitterIdentifier() const
{
    return QString::fromLatin1(EditSourceKeys::SourceListSplitter);
}

QString EditSourceSheetPane::entityName() const
{
    return QStringLiteral("Source");
}

QString EditSourceSheetPane::handoffObjectIDKey() const
{
    return QString::fromLatin1(EditSourceKeys::HandoffSourceIDKey);
}

int EditSourceSheetPane::objectCountInContext() const
{
    ManagedObjectContext *context = managedObjectContext();
    // Zero without a context, which placeholderViewForNoRootObject() treats like a database with
    // no sources.
    return context ? context->sourceCountInContext() : 0;
}

ManagedObject *EditSourceSheetPane::anyObjectInContext() const
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->anySourceInContext() : nullptr;
}

ManagedObject *EditSourceSheetPane::createNewObject()
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->createNewSource() : nullptr;
}

void EditSourceSheetPane::removeObject(ManagedObject *object)
{
    ManagedObjectContext *context = managedObjectContext();
    // An object that is not a source is ignored, as is any call without a context.
    if (auto *source = dynamic_cast<Source *>(object); source && context)
        context->removeSource(source);
}

QString EditSourceSheetPane::suppressDeleteAlertKey() const
{
    // Shared with the citations block: one answer covers both questions.
    return QString::fromLatin1(ApplicationKeys::SuppressDeleteSourceAlertKey);
}

QString EditSourceSheetPane::deleteAlertMessageForObject(ManagedObject *object) const
{
    auto *source = dynamic_cast<Source *>(object);
    // The description replaces the placeholder in the localized text, so a translation has to keep
    // its %1.
    return text("_DeleteSourceAlertMessage").arg(source ? source->objectDescription() : QString());
}

void EditSourceSheetPane::currentObjectDidChange()
{
    // In read-only mode the to-do button is left alone; otherwise it can be pressed only while
    // there is an object to attach the to-do to.
    if (!isInReadOnlyMode())
        addToDoButtonBarButton()->setEnabled(currentObject() != nullptr);
}

void EditSourceSheetPane::addSource()
{
    addObjectOrExplainReadOnly();
}

void EditSourceSheetPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseObjectEditSheetPane::populateBottomButtonBar(bar);
    addStandardButtonsToBottomButtonBar(bar, QString::fromLatin1(EditSourceKeys::TextTable),
        QStringLiteral("_AddButton"), QStringLiteral("_RemoveButton"));
    if (!bar)
        return;
    // Linking to FamilySearch is left out of a read-only pane, and familySearchButton() may also
    // give null when the account does not qualify.
    if (!isInReadOnlyMode())
        if (ButtonBarButton *button = familySearchButton())
            bar->addView(button, true, ButtonBar::PositionLeft);
    addLargeListButtonToBottomButtonBar(bar, QString::fromLatin1(EditSourceKeys::TextTable),
        QStringLiteral("_OpenLargeSourceListWidget"), QStringLiteral("OpenLargeSourceListWidget"));
    // Run once by hand, because the source may have been chosen before the bar was filled and the
    // to-do button must start in the matching state.
    currentObjectDidChange();
}

ButtonBarButton *EditSourceSheetPane::familySearchButton()
{
    WindowDocument *document =
        pathPaneContainerController() ? pathPaneContainerController()->document() : nullptr;
    FamilySearchCoordinator *coordinator = document ? document->familySearchCoordinator() : nullptr;
    if (!coordinator || !coordinator->isLoggedIn() || !coordinator->supportsUploadingOfInformation()
        || !coordinator->currentUserEntry()) {
        // Deleting clears the QPointer by itself, so a later call with a qualifying account builds
        // a new button. If there was none, the delete does nothing.
        delete m_familySearchButton;
        return nullptr;
    }
    // An existing button is reused, so filling the bar again does not leave a second one behind.
    if (!m_familySearchButton) {
        m_familySearchButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FamilySearchButton")),
                text("_ManageFamilySearchSourcesButton"), QString(), this,
                [this](QWidget *) { familySearchButtonClicked(); });
        m_familySearchButton->setObjectName(QStringLiteral("familySearchButton"));
    }
    return m_familySearchButton;
}

void EditSourceSheetPane::familySearchButtonClicked()
{
    WindowDocument *document =
        pathPaneContainerController() ? pathPaneContainerController()->document() : nullptr;
    FamilySearchCoordinator *coordinator = document ? document->familySearchCoordinator() : nullptr;
    const QString name = QString::fromLatin1(EditSourceKeys::FamilySearchManageSourcesSheetClassName);
    QWidget *window = contentView() ? contentView()->window() : nullptr;
    // The sheet is found by its class name, so this code does not depend on its header. If no such
    // class is registered for a coordinator argument, the click has no effect.
    if (!coordinator || !window || !ClassRegistry::canCreate<BaseSheet, FamilySearchCoordinator *>(name))
        return;
    if (BaseSheet *sheet = ClassRegistry::create<BaseSheet, FamilySearchCoordinator *>(name, coordinator)) {
        // The sheet has to be open before release() gives up the hold from its creation, since
        // from then on it is the open sheet that keeps itself.
        sheet->openAsSheetModalForWindow(window);
        sheet->release();
    }
}

QString EditSourceSheetPane::touchBarAddItemTitle() const
{
    return text("_EditSourceSheet_CreateSourceButton");
}

QString EditSourceSheetPane::largeListWidgetClassName() const
{
    return QString::fromLatin1(EditSourceKeys::LargeSourceListWidgetClassName);
}

QList<ManagedObject *> EditSourceSheetPane::objectsToAddToToDo() const
{
    // Only the first selected source goes to the to-do, even when several are selected.
    ManagedObject *source = firstSelectedObject();
    return source ? QList<ManagedObject *> {source} : QList<ManagedObject *>();
}

void EditSourceSheetPane::teardown()
{
    BaseObjectEditSheetPane::teardown();
    // The base class may already have destroyed the button along with the bar; the QPointer is
    // then null and this does nothing.
    delete m_familySearchButton;
}

// The strings have to match the names under which the blocks are registered. Those of the title,
// the information and the citing objects are registered in EditSourceSheetPaneContentViews.cpp, so
// renaming a class there means changing its string here.
QStringList EditSourceSheetPane::contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *)
{
    // Blocks of later releases are skipped by the sheet until their classes exist.
    return {QStringLiteral("EditSourceSheetPane_TitleContentView"),
        QStringLiteral("EditSourceSheetPane_InformationContentView"),
        QStringLiteral("SharedEditSheetContentSubView_TextContentView"),
        QStringLiteral("SourceObjectsContentView_SourceObjectsContentView"),
        QString::fromLatin1(MediaContentView),
        QStringLiteral("SharedEditSheetContentSubView_LabelsContentView"),
        QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
        QStringLiteral("SharedEditSheetContentSubView_ToDosContentView"),
        QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate")};
}

QWidget *EditSourceSheetPane::placeholderViewForNoRootObject()
{
    // With sources in the database but none chosen there is no placeholder; the button to create a
    // first source would be misleading then.
    if (objectCountInContext() > 0)
        return nullptr;
    // The button's callback can fire after the pane is gone, so it holds a QPointer and tests it.
    // The read-only case is left to addSource().
    QPointer<EditSourceSheetPane> self(this);
    return new EditSourceSheetPaneNoSourcePlaceholderView(
        [self] {
            if (self)
                self->addSource();
        },
        text("_EditSourceSheet_CreateSourceButton"));
}

float EditSourceSheetPane::overridePercentageWithOfContentSubViewClass(const QString &className, qint64)
{
    // The media block stands beside the labels, which keep their own width.
    return className == QLatin1String(MediaContentView) ? 0.5f : -1.0f;
}

void EditSourceSheetPane::editSheetViewRequestsSelectionOfObjct(EditSheetView *, ManagedObject *object)
{
    // Requests for other kinds of object or for a source that has died are dropped, and the
    // selection stays as it is.
    if (auto *source = dynamic_cast<Source *>(object); source && source->isAlive())
        selectObject(source);
}
