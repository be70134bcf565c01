/*
 * Offers the sources of media in a popover and turns what they bring into media of one container.
 * Files come through an open panel, device media through sheets created by class name, links and
 * existing media through direct calls on the container. What comes back here goes through
 * orderToBackAndNotify, which reorders it and tells the delegate. Panels and sheets answer long
 * after they were opened, so the callbacks test containerIsAlive again before they touch the
 * container.
 */
#include "app/FunctionPanes/Edit/AddMediaController/AddMediaController.h"

#include "app/Controls/ButtonsOptionsWidget.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Media/MediaKinds.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaAudio.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaPDF.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/MediaVideo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHash>
#include <QUrl>

// The argument types after the interface have to match the constructor's, in the same order, for
// creation by name to work.
KW_REGISTER_CLASS(AddMediaController, AddMediaControllerOperations, MediaContainer *, QWidget *,
    ManagedObjectContext *, QWidget *)

namespace {
QString text(const char *key)
{
    return L("Localizable", key);
}

// A static inside the function is built on first use, so checks registered while other files'
// statics are being initialised find the table ready, whatever the order.
QHash<QString, AddMediaSourceSheets::AvailabilityCheck> &availabilityChecks()
{
    static QHash<QString, AddMediaSourceSheets::AvailabilityCheck> checks;
    return checks;
}

// The sheets of the device rows, by the names their rows ask for.
const char kAppleMediaLibrarySheet[] = "AppleMediaLibrarySheet";
const char kRecordPictureSheet[] = "RecordPictureSheet";
const char kScanPictureSheet[] = "ScanPictureSheet";
const char kRecordAudioSheet[] = "RecordAudioSheet";
const char kRecordVideoSheet[] = "RecordVideoSheet";

// Both tests are needed: the first asks whether the class can be made through this interface, the
// second runs the availability check registered for it.
bool sourceSheetIsAvailable(const char *className)
{
    return ClassRegistry::canCreate<AddMediaSourceSheetOperations>(QString::fromLatin1(className))
        && AddMediaSourceSheets::isSheetAvailable(QString::fromLatin1(className));
}

// Each extension is listed in two forms: "jpg" gives "*.jpg" and "*.JPG". No pattern is made for a
// mixed form such as "Jpg".
QStringList patternsOf(const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    return patterns;
}
} // namespace

void AddMediaSourceSheets::registerAvailabilityCheck(const QString &sheetClassName, AvailabilityCheck check)
{
    // Registering a name a second time replaces its earlier check.
    availabilityChecks().insert(sheetClassName, check);
}

bool AddMediaSourceSheets::isSheetAvailable(const QString &sheetClassName)
{
    if (!ClassRegistry::isRegistered(sheetClassName))
        return false;
    // A name without an entry yields an empty check, and a registered class with no check counts
    // as available.
    const AvailabilityCheck check = availabilityChecks().value(sheetClassName);
    return !check || check();
}

// The guard watches the container's own context, not the context passed in. The container is a
// plain pointer, so the guard is what tells that it may no longer be read.
AddMediaController::AddMediaController(MediaContainer *mediaContainer, QWidget *windowForSheet,
    ManagedObjectContext *context, QWidget *widgetRelationView)
    : m_mediaContainer(mediaContainer)
    , m_windowForSheet(windowForSheet)
    , m_context(context)
    , m_widgetRelationView(widgetRelationView)
    , m_contextGuard(mediaContainer ? mediaContainer->managedObjectContext() : nullptr)
{
}

AddMediaController::~AddMediaController()
{
    // The delegate goes first so that closing does not call back into a controller being
    // destroyed. The popover is deleted outright because its row actions capture this.
    if (m_createWidget) {
        m_createWidget->setDelegate(nullptr);
        m_createWidget->close();
        delete m_createWidget;
    }
    // The commit action of this widget captures this as well, so it must not outlive the
    // controller.
    if (m_mediaSelectionWidget) {
        m_mediaSelectionWidget->close();
        delete m_mediaSelectionWidget;
    }
    // A panel still open has nothing left to add to.
    delete m_openPanel;
}

bool AddMediaController::containerIsAlive() const
{
    // The order matters: the container is only asked whether it is alive once its context is known
    // to exist. A null container gave a null guard, so it answers false too.
    return m_contextGuard && m_mediaContainer && m_mediaContainer->isAlive();
}

void AddMediaController::buildCreateWidget()
{
    auto *widget = new ButtonsOptionsWidget(this);
    // The member function is captured by value, since the button's callback runs long after this
    // helper is gone.
    const auto row = [&](const char *titleKey, const char *icon, void (AddMediaController::*action)()) {
        widget->addButtonWithTitle(text(titleKey),
            BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(icon)), this,
            [this, action](ButtonsOptionsWidgetButton *) { (this->*action)(); });
    };
    // Rows of sources this computer lacks are left out; they are asked for once, here.
    if (sourceSheetIsAvailable(kAppleMediaLibrarySheet))
        row("_AddMediaController_AddPictureFromAppleMediaLibraryButton",
            "MediaAddPictureFromAppleMediaLibraryIcon.png", &AddMediaController::addFromIPhotoPicture);
    row("_AddMediaController_AddPictureFromFileButton", "MediaAddPictureIcon.png",
        &AddMediaController::addPicture);
    if (sourceSheetIsAvailable(kRecordPictureSheet))
        row("_AddMediaController_RecordPictureButton", "MediaRecordPictureIcon.png",
            &AddMediaController::recordPicture);
    if (sourceSheetIsAvailable(kScanPictureSheet))
        row("_AddMediaController_ScanPictureButton", "MediaScanPictureIcon.png",
            &AddMediaController::scanPicture);
    widget->insertSpacing(6);
    row("_AddMediaController_AddPDFButton", "MediaAddPDFIcon.png", &AddMediaController::addPDF);
    widget->insertSpacing(6);
    row("_AddMediaController_AddAudioButton", "MediaAddAudioIcon.png", &AddMediaController::addAudio);
    // The microphone's sheet reports a missing microphone itself; the row only needs the sheet.
    if (ClassRegistry::canCreate<AddMediaSourceSheetOperations>(QString::fromLatin1(kRecordAudioSheet)))
        row("_AddMediaController_RecordAudioButton", "MediaRecordAudioIcon.png",
            &AddMediaController::recordAudio);
    widget->insertSpacing(6);
    row("_AddMediaController_AddVideoButton", "MediaAddVideoIcon.png", &AddMediaController::addVideo);
    if (sourceSheetIsAvailable(kRecordVideoSheet))
        row("_AddMediaController_RecordVideoButton", "MediaRecordVideoIcon.png",
            &AddMediaController::recordVideo);
    widget->insertSpacing(6);
    row("_AddMediaController_AddURLButton", "MediaAddURLIcon.png", &AddMediaController::addURL);
    widget->insertSpacing(14);
    row("_AddMediaController_AddExistingMedia", "MediaAddExistingMediaIcon.png",
        &AddMediaController::addExistingMedia);
    widget->setDelegate(this);
    m_createWidget = widget;
}

void AddMediaController::open()
{
    // Building comes before the checks below, so the first open leaves a popover behind even when
    // it cannot be shown.
    if (!m_createWidget)
        buildCreateWidget();
    if (!m_widgetRelationView || !containerIsAlive())
        return;
    m_createWidget->showAttachedToView(m_widgetRelationView, QSizeF(), BaseFloatingWidget::MinYEdge);
    // Reached only when the popover was shown; an open that returned early is not counted.
    BrelinStats::sharedStats()->incrementCounterForStatsKey(QStringLiteral("AddMediaController"));
}

void AddMediaController::widgetDidClose(BaseFloatingWidget *)
{
    // The owner keeps the controller; nothing is held for the popover.
}

void AddMediaController::closeCreateWidget()
{
    if (m_createWidget)
        m_createWidget->close();
}

void AddMediaController::openPanelForFiles(const QString &filterKey, const QStringList &extensions,
    bool multiple, std::function<void(const QStringList &)> chosen)
{
    // One panel at a time: an earlier one is deleted, and its pending choice goes with it. When
    // none is open the pointer is null and the delete does nothing.
    delete m_openPanel;
    auto *panel = new QFileDialog(m_windowForSheet);
    panel->setObjectName(QStringLiteral("AddMediaPanel"));
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    // The result has the form QFileDialog reads its patterns from, such as "Title (*.pdf *.PDF)".
    panel->setNameFilter(L("Localizable", filterKey) + QStringLiteral(" (")
        + patternsOf(extensions).join(QLatin1Char(' ')) + QLatin1Char(')'));
    // The panel deletes itself on closing, which turns the QPointer null, so openPanel does not
    // hand out a dead dialog.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    // open returns at once and the choice arrives by this signal. Naming this as the context
    // object ends the connection with the controller, and the container is tested again because it
    // may have gone while the panel was up.
    connect(panel, &QFileDialog::filesSelected, this,
        [this, chosen = std::move(chosen)](const QStringList &paths) {
            if (containerIsAlive())
                chosen(paths);
        });
    m_openPanel = panel;
    panel->open();
}

void AddMediaController::addPicture()
{
    closeCreateWidget();
    openPanelForFiles(QStringLiteral("_AddMediaController_PictureFilesFilter"),
        MediaKinds::extensions(MediaKinds::Kind::Picture), true, [this](const QStringList &paths) {
            QList<BaseMedia *> added;
            for (const QString &path : paths)
                if (BaseMedia *media = m_mediaContainer->createNewMediaPictureWithPath(path))
                    added.append(media);
            // Files that are no pictures are skipped; only media made are told.
            orderToBackAndNotify(added, false);
        });
}

void AddMediaController::addPDF()
{
    closeCreateWidget();
    openPanelForFiles(QStringLiteral("_AddMediaController_PDFFilesFilter"),
        MediaKinds::extensions(MediaKinds::Kind::PDF), true, [this](const QStringList &paths) {
            QList<BaseMedia *> added;
            for (const QString &path : paths)
                if (BaseMedia *media = m_mediaContainer->createNewMediaPDFWithPath(path))
                    added.append(media);
            // Unlike for pictures, the delegate is told even when no file became a medium; it then
            // gets an empty list.
            orderToBackAndNotify(added, true);
        });
}

void AddMediaController::addAudio()
{
    openPanelForFiles(QStringLiteral("_AddMediaController_AudioFilesFilter"),
        MediaKinds::extensions(MediaKinds::Kind::Audio), false, [this](const QStringList &paths) {
            QList<BaseMedia *> added;
            // The panel takes a single file, so the first path is the whole choice; the test keeps
            // first() off an empty list.
            if (!paths.isEmpty())
                if (BaseMedia *media = m_mediaContainer->createNewMediaAudioWithPath(paths.first()))
                    added.append(media);
            orderToBackAndNotify(added, false);
        });
}

void AddMediaController::addVideo()
{
    openPanelForFiles(QStringLiteral("_AddMediaController_VideoFilesFilter"),
        MediaKinds::extensions(MediaKinds::Kind::Video), false, [this](const QStringList &paths) {
            // The panel goes first: a large film takes a while to copy.
            if (m_openPanel)
                m_openPanel->hide();
            QList<BaseMedia *> added;
            if (!paths.isEmpty())
                if (BaseMedia *media = m_mediaContainer->createNewMediaVideoWithPath(paths.first()))
                    added.append(media);
            orderToBackAndNotify(added, false);
        });
}

void AddMediaController::addURL()
{
    if (!containerIsAlive())
        return;
    // No panel is needed: the medium is made at once, and no address is asked for here.
    BaseMedia *link = m_mediaContainer->createNewMediaURL();
    closeCreateWidget();
    if (link)
        orderToBackAndNotify({link}, false);
}

void AddMediaController::addExistingMedia()
{
    closeCreateWidget();
    if (!m_context || !containerIsAlive() || !m_widgetRelationView)
        return;
    // Made on first use and kept, so the action below is set only once and serves each later
    // opening.
    if (!m_mediaSelectionWidget) {
        m_mediaSelectionWidget = new MediaSelectionWidget(m_context, this);
        // This runs when the user commits, perhaps much later, so it reads the widget through the
        // guarded member and tests the container anew.
        m_mediaSelectionWidget->setCommitTargetAndAction(this, [this](BaseFloatingWidget *) {
            if (!containerIsAlive() || !m_mediaSelectionWidget)
                return;
            QList<BaseMedia *> chosen;
            // Values that are not media are passed over. Media from here exist already and have to
            // be added to the container, while the file and link sources have the container make
            // theirs.
            for (const QVariant &value : m_mediaSelectionWidget->selectedMedia())
                if (auto *media = kvcObjectAs<BaseMedia>(value)) {
                    m_mediaContainer->addMedia(media);
                    chosen.append(media);
                }
            orderToBackAndNotify(chosen, true);
        });
    }
    m_mediaSelectionWidget->showAttachedToView(
        m_widgetRelationView, QSizeF(300, 500), BaseFloatingWidget::MinYEdge);
}

void AddMediaController::openSourceSheet(const QString &className, bool reportsBack)
{
    closeCreateWidget();
    if (!containerIsAlive())
        return;
    // The sheet is neither kept nor deleted here. A name that yields no object ends the matter
    // without a notice.
    AddMediaSourceSheetOperations *sheet = ClassRegistry::create<AddMediaSourceSheetOperations>(className);
    if (!sheet)
        return;
    // The delegate is set before opening, so the sheet knows whom to tell before it can bring
    // anything. Sheets opened with false get no delegate from here.
    if (reportsBack)
        sheet->setAddMediaDelegate(this);
    sheet->openSheetWithSheetWindow(m_windowForSheet, m_mediaContainer);
}

void AddMediaController::addFromIPhotoPicture()
{
    openSourceSheet(QString::fromLatin1(kAppleMediaLibrarySheet), true);
}

void AddMediaController::recordPicture()
{
    openSourceSheet(QString::fromLatin1(kRecordPictureSheet), false);
}

void AddMediaController::scanPicture()
{
    openSourceSheet(QString::fromLatin1(kScanPictureSheet), false);
}

void AddMediaController::recordAudio()
{
    openSourceSheet(QString::fromLatin1(kRecordAudioSheet), true);
}

void AddMediaController::recordVideo()
{
    openSourceSheet(QString::fromLatin1(kRecordVideoSheet), true);
}

// The media arrive ready made, so they are only reordered and passed on; an empty list is passed
// on as well.
void AddMediaController::didAddMedia(const QList<BaseMedia *> &media)
{
    if (containerIsAlive())
        orderToBackAndNotify(media, true);
}

void AddMediaController::appleMediaLibrarySheetDidChoosePhotosWithDictionaries(
    AppleMediaLibrarySheet *, const QList<QVariantMap> &dictionaries)
{
    if (!containerIsAlive())
        return;
    QList<BaseMedia *> added;
    for (const QVariantMap &dictionary : dictionaries) {
        // The keys read here are the ones AppleMediaLibrarySheet::dictionariesForSelection writes.
        // An entry that is no local file, or that yields no medium, is skipped without stopping
        // the rest.
        const QUrl url = dictionary.value(QStringLiteral("imageURL")).toUrl();
        BaseMedia *media =
            url.isLocalFile() ? m_mediaContainer->createNewMediaWithPath(url.toLocalFile()) : nullptr;
        if (!media)
            continue;
        QString title = dictionary.value(QStringLiteral("title")).toString();
        const QDateTime date = dictionary.value(QStringLiteral("date")).toDateTime();
        // If the date formats as "1.5.2020", the title "Beach" becomes "Beach (1.5.2020)" and an
        // empty title becomes "1.5.2020". Without a valid date the title stays as it came, and no
        // creation date is set.
        if (date.isValid()) {
            const QString dateText = DateParser::stringFromDateInDefaultFormat(date.date());
            if (!dateText.isEmpty())
                title = title.isEmpty() ? dateText : title + QStringLiteral(" (%1)").arg(dateText);
            media->setCreationDate(date);
        }
        media->setTitle(title);
        added.append(media);
    }
    orderToBackAndNotify(added, true);
}

// Media are sent back one after another in list order, so A and B end up behind the older ones as
// A, B. This comes before the notice, so the delegate finds the final order. The flag decides
// whether an empty list is worth telling.
void AddMediaController::orderToBackAndNotify(const QList<BaseMedia *> &media, bool evenWhenEmpty)
{
    for (BaseMedia *medium : media)
        m_mediaContainer->orderMediaToBack(medium);
    if (!media.isEmpty() || evenWhenEmpty)
        notifyDelegateAboutAddedMedia(media);
}

void AddMediaController::notifyDelegateAboutAddedMedia(const QList<BaseMedia *> &media)
{
    // The delegate is held as a plain pointer, so whoever sets it has to clear it before it is
    // destroyed.
    if (m_delegate)
        m_delegate->didAddMedia(media);
}
