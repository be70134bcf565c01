/*
 * Builds the pane in which a web site is designed and keeps a real export of it on show. The
 * controls in the popovers hold the settings; updatePreview copies them into the
 * WebSiteExportController, has it write the site into a temporary folder and shows the result in
 * the web view. Check boxes, tables, emblem, theme list and text fields all lead to updatePreview,
 * which m_loading holds back while stored settings are put in. The site then leaves through the
 * export sheet or, in the upload modes, with the configured controller handed to the pane below.
 */
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"

#include "app/Controls/AquaSelectionTableView.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarTextWithSubtitle.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/WebEngineAvailability.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportEmblemSelectView.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportExportToSheet.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPaneTableViewController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPaneThemesListObject.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertiesViewController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertyView.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Charts/StatisticsDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportHTMLIndexPage.h"
#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include "platform/Localization.h"
#include "platform/OnDemandLibrary.h"

#include <QApplication>
#include <QBuffer>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

KW_REGISTER_FUNCTION_PANE(WebSiteExportPreviewPane)

namespace K = WebSiteExportPreviewPaneKeys;
namespace C = WebSiteExportKeys;

namespace {

QString text(const char *key)
{
    return L(C::TextTable, key);
}

QString latin(const char *key)
{
    return QString::fromLatin1(key);
}

// Once per run of the program, for every window.
bool unreachableLinkAlertShown = false;

// The ten switches after the two privacy boxes, with their settings keys and the state a database
// without settings starts with.
struct Switch
{
    // Also the key of the box in m_checkBoxes and, with CheckBox appended, its object name.
    const char *key;
    const char *label;
    bool initially;
};
// The order here is the order of the boxes within their group.
// configureWebSiteExportControllerForPreview spells the same keys out again, so a key renamed in
// one place only reads as switched off there.
constexpr Switch kSwitches[] = {
    {"ShowWebSiteCreatedWithKWV", "_WebSiteExport_ShowWebSiteCreatedWith", true},
    {"ShowCreationDate", "_WebSiteExport_ShowCreationDate", true},
    {"ExportGedcomFile", "_WebSiteExport_ExportGedcomFile", false},
    {"ExportPictures", "_WebSiteExport_ExportPictures", true},
    {"ExportVideos", "_WebSiteExport_ExportVideos", false},
    {"ExportPDFs", "_WebSiteExport_ExportPDFs", false},
    {"ExportAudios", "_WebSiteExport_ExportAudios", false},
    {"ExportURLs", "_WebSiteExport_ExportURLs", true},
    {"ExportCharts", "_WebSiteExport_ExportCharts", false},
    {"ReducePictureSize", "_WebSiteExport_ReducePictureSize", true},
};

// Pairs of a field's key and the text key of its label. The fields are later looked up by these
// keys and used without a null check, so all five must stay in the list.
constexpr const char *kContactKeys[][2] = {
    {K::ContactInformationName, "_WebSiteExport_ContactName"},
    {K::ContactInformationAddress, "_WebSiteExport_ContactAddress"},
    {K::ContactInformationCity, "_WebSiteExport_ContactCity"},
    {K::ContactInformationEMail, "_WebSiteExport_ContactEMail"},
    {K::ContactInformationPhoneNumber, "_WebSiteExport_ContactPhoneNumber"},
};

// Ends of edits the pane watches: the comment view losing the keyboard.
class EditEndFilter : public QObject
{
public:
    // QTextEdit has no editingFinished signal as QLineEdit has, so the loss of focus stands in for
    // it.
    EditEndFilter(WebSiteExportPreviewPane *pane, QObject *parent)
        : QObject(parent)
        , m_pane(pane)
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && m_pane)
            m_pane->textDidEndEditing();
        // The event is passed on, not swallowed: the text view still needs its own focus handling.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<WebSiteExportPreviewPane> m_pane;
};

} // namespace

WebSiteExportPreviewPane::WebSiteExportPreviewPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
    // The pane is the parent of the generator and deletes it, until startKWVUpload gives it away.
    m_controller = new WebSiteExportController(managedObjectContext(), this);
    // A description without this attribute gives 0, the mode with the export sheet. Modes 1 and 2
    // hand the site to the pane below instead.
    m_previewPaneMode = description.localFunctionPaneAttributes()
                            .value(latin(MainWindowKeys::WebSiteExportPreviewPaneModeKey))
                            .toInt();
}

WebSiteExportPreviewPane::~WebSiteExportPreviewPane()
{
    // Runs teardown for a pane that is deleted without it having been called; teardown must
    // therefore bear being run a second time.
    teardown();
}

QString WebSiteExportPreviewPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_WebSitePaneName");
}

QImage WebSiteExportPreviewPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("WebSiteCreateMaskIcon"));
}

// MARK: building

bool WebSiteExportPreviewPane::manuallyCreateContentView()
{
    // Builds the top bar, a stack with a message page and, where possible, the web view, and the
    // four popover views. The tables and the theme list are still empty here; nibDidLoad fills
    // them.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("webSiteExportPreviewPaneContentView"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topBar = new ButtonBar(content);
    m_topBar->setObjectName(QStringLiteral("navigationTopButtonBar"));
    m_topBar->setFixedHeight(30);
    layout->addWidget(m_topBar);
    m_previewStack = new QStackedWidget(content);
    layout->addWidget(m_previewStack, 1);

    // The message page exists in any case: it explains a missing web view and, later, a failed
    // export.
    m_previewMessage = new QLabel(m_previewStack);
    m_previewMessage->setObjectName(QStringLiteral("previewMessageLabel"));
    m_previewMessage->setAlignment(Qt::AlignCenter);
    m_previewMessage->setWordWrap(true);
    m_previewMessage->setMargin(24);
    m_previewStack->addWidget(m_previewMessage);
    // The engine's library is loaded here, the first time a preview is shown.
    using Make = QWidget *(*)(QObject *);
    const WebEngineAvailability availability = webEngineAvailability();
    // The cast is not checked by anything: the library's kwMakeWebSitePreviewView must take a
    // QObject pointer and return a QWidget pointer. When the engine is not available the library
    // is not asked for at all.
    const auto make = availability == WebEngineAvailability::Available
        ? reinterpret_cast<Make>(OnDemandLibrary::resolve("kinweave_web", "kwMakeWebSitePreviewView"))
        : nullptr;
    m_webView = make ? make(this) : nullptr;
    if (m_webView) {
        m_webView->setObjectName(QStringLiteral("themePreviewWebView"));
        m_previewStack->addWidget(m_webView);
        m_previewStack->setCurrentWidget(m_webView);
        // The view is known here only as a QWidget, so its signal is connected by name. A changed
        // signature or a renamed slot shows up at run time, not when compiling. For the same
        // reason the view's url, history and reload are reached through properties and
        // invokeMethod.
        connect(m_webView, SIGNAL(loadFinished(bool)), this, SLOT(webViewDidFinishLoading()));
    } else {
        // The reason is put in words once, here. The label is reused by updatePreview when an
        // export fails.
        m_previewMessage->setText(
            text(availability == WebEngineAvailability::NoDisplay ? "_WebSiteExport_PreviewNoDisplay"
                    : availability == WebEngineAvailability::Administrator
                    ? "_WebSiteExport_PreviewAdministrator"
                    : "_WebSiteExport_PreviewUnavailable"));
        m_previewStack->setCurrentWidget(m_previewMessage);
    }

    // The popovers' views belong to the content view, hidden until a popover shows one.
    m_generalPreferencesView = buildGeneralPreferencesView();
    m_themesView = buildThemesView();
    m_subsectionOrderView = buildSubsectionOrderView();
    m_contactView = buildContactView();
    for (QWidget *view : {m_generalPreferencesView.data(), m_themesView.data(), m_subsectionOrderView.data(),
             m_contactView.data()}) {
        // The views were built without a parent. Under the content view they are deleted with it,
        // even if no popover was ever opened.
        view->setParent(content);
        view->hide();
    }
    setContentView(content);
    return true;
}

QWidget *WebSiteExportPreviewPane::buildGeneralPreferencesView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("generalPreferencesView"));
    auto *layout = new QGridLayout(view);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setHorizontalSpacing(12);
    layout->addWidget(new QLabel(text("_WebSiteExport_TitleLabel")), 0, 0, Qt::AlignRight);
    m_titleField = new QLineEdit;
    m_titleField->setObjectName(QStringLiteral("webSiteTitleTextField"));
    m_titleField->setMinimumWidth(320);
    // editingFinished also comes when the field merely loses the focus, so the handler compares
    // before it exports anew.
    connect(
        m_titleField, &QLineEdit::editingFinished, this, &WebSiteExportPreviewPane::controlTextDidEndEditing);
    layout->addWidget(m_titleField, 0, 1, 1, 2);
    layout->addWidget(new QLabel(text("_WebSiteExport_CommentLabel")), 1, 0, Qt::AlignRight | Qt::AlignTop);
    m_commentView = new QTextEdit;
    m_commentView->setObjectName(QStringLiteral("commentTextView"));
    m_commentView->setAcceptRichText(true);
    m_commentView->setFixedHeight(90);
    // The comment view is the filter's parent, so the filter lives exactly as long as what it
    // watches. It points back to the pane weakly.
    m_commentView->installEventFilter(new EditEndFilter(this, m_commentView));
    layout->addWidget(m_commentView, 1, 1, 1, 2);
    layout->addWidget(new QLabel(text("_WebSiteExport_EmblemLabel")), 2, 0, Qt::AlignRight | Qt::AlignTop);
    m_emblemView = new WebSiteExportEmblemSelectView;
    m_emblemView->setObjectName(QStringLiteral("emblemImageView"));
    m_emblemView->setFixedSize(96, 96);
    // Dropped pictures come back to the pane through the two dropTargetImageViewWantsToSetImage
    // methods, which decide whether to take them.
    m_emblemView->setDropTargetImageViewDelegate(this);
    auto *emblemRow = new QHBoxLayout;
    emblemRow->addWidget(m_emblemView);
    auto *emblemButtons = new QVBoxLayout;
    auto *select = new QPushButton(text("_WebSiteExport_SelectEmblemButton"));
    select->setObjectName(QStringLiteral("selectEmblemButton"));
    connect(select, &QPushButton::clicked, this, &WebSiteExportPreviewPane::selectEmblem);
    auto *remove = new QPushButton(text("_WebSiteExport_RemoveEmblemButton"));
    remove->setObjectName(QStringLiteral("removeEmblemButton"));
    connect(remove, &QPushButton::clicked, this, &WebSiteExportPreviewPane::removeEmblem);
    m_removeEmblemButton = remove;
    emblemButtons->addWidget(select);
    emblemButtons->addWidget(remove);
    emblemButtons->addStretch();
    emblemRow->addLayout(emblemButtons);
    emblemRow->addStretch();
    layout->addLayout(emblemRow, 2, 1, 1, 2);

    // Makes one box and files it in m_checkBoxes under its settings key, where the other methods
    // find it. toggled fires for changes made in code too, hence the look at m_loading: otherwise
    // restoring the settings would export the site once for each box that changes.
    const auto box = [&](const char *key, const char *label) {
        auto *check = new QCheckBox(text(label));
        check->setObjectName(latin(key) + QStringLiteral("CheckBox"));
        m_checkBoxes.insert(latin(key), check);
        connect(check, &QCheckBox::toggled, this, [this] {
            if (!m_loading)
                updatePreview();
        });
        return check;
    };
    auto *privacy = new QGroupBox(text("_WebSiteExport_PrivacyGroup"));
    auto *privacyLayout = new QVBoxLayout(privacy);
    privacyLayout->addWidget(box(K::HideLivingPersonDetails, "_WebSiteExport_HideLivingPersonDetails"));
    privacyLayout->addWidget(
        box(K::HideInformationsMarkedAsPrivate, "_WebSiteExport_HideInformationsMarkedAsPrivate"));
    // The switches are split by key: the two that start with Show and ExportGedcomFile come under
    // the privacy boxes, the other seven go to the media group. The two conditions are exact
    // opposites, so each switch gets one box; change them together.
    for (const Switch &entry : kSwitches) {
        if (std::string_view(entry.key).starts_with("Show")
            || std::string_view(entry.key) == "ExportGedcomFile")
            privacyLayout->addWidget(box(entry.key, entry.label));
    }
    auto *media = new QGroupBox(text("_WebSiteExport_MediaGroup"));
    auto *mediaLayout = new QVBoxLayout(media);
    for (const Switch &entry : kSwitches) {
        if (!std::string_view(entry.key).starts_with("Show")
            && std::string_view(entry.key) != "ExportGedcomFile")
            mediaLayout->addWidget(box(entry.key, entry.label));
    }
    // The initial states are set only now, when both loops have made their boxes; a lookup before
    // that would give null. The two privacy boxes are not in the list and start unticked.
    for (const Switch &entry : kSwitches)
        m_checkBoxes.value(latin(entry.key))->setChecked(entry.initially);
    auto *groups = new QHBoxLayout;
    groups->addWidget(privacy, 1, Qt::AlignTop);
    groups->addWidget(media, 1, Qt::AlignTop);
    layout->addLayout(groups, 3, 0, 1, 3);
    view->adjustSize();
    return view;
}

QWidget *WebSiteExportPreviewPane::buildThemesView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("themesView"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(8, 8, 8, 8);
    m_themesList = new QListWidget;
    m_themesList->setObjectName(QStringLiteral("themesListTableView"));
    m_themesList->setViewMode(QListView::IconMode);
    // The cells of 270 by 232 leave room around the 254 by 195 picture for the name below it. A
    // width of 830 takes three cells (810), and a height of 250 takes one row.
    m_themesList->setIconSize(QSize(254, 195));
    m_themesList->setGridSize(QSize(270, 232));
    // In icon mode a list lets the user drag its items about; Static keeps the themes in their
    // places.
    m_themesList->setMovement(QListView::Static);
    m_themesList->setResizeMode(QListView::Adjust);
    m_themesList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_themesList->setFixedSize(830, 250);
    layout->addWidget(m_themesList);
    view->adjustSize();
    return view;
}

QWidget *WebSiteExportPreviewPane::buildSubsectionOrderView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("subsectionOrderView"));
    auto *layout = new QHBoxLayout(view);
    layout->setContentsMargins(12, 12, 12, 12);
    // Adds a titled column to the layout and returns its table. The table has no model yet;
    // setupTables gives it one.
    const auto column = [&](const char *title, const char *name) {
        auto *part = new QVBoxLayout;
        auto *label = new QLabel(text(title));
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        part->addWidget(label);
        auto *table = new AquaSelectionTableView;
        table->setObjectName(latin(name));
        table->setFixedSize(190, 230);
        part->addWidget(table);
        layout->addLayout(part);
        return table;
    };
    m_languagesView = column("_WebSiteExport_LanguagesTitle", "languagesToExportTableView");
    m_personView = column("_WebSiteExport_PersonPageTitle", "personSubsectionsTableView");
    m_familyView = column("_WebSiteExport_FamilyPageTitle", "familySubsectionsTableView");
    m_statisticsView = column("_WebSiteExport_StatisticsPageTitle", "statisticsPageContentsTableView");
    view->adjustSize();
    return view;
}

QWidget *WebSiteExportPreviewPane::buildContactView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("contactView"));
    auto *layout = new QFormLayout(view);
    layout->setContentsMargins(12, 12, 12, 12);
    for (const auto &entry : kContactKeys) {
        auto *field = new QLineEdit;
        field->setObjectName(latin(entry[0]) + QStringLiteral("TextField"));
        field->setMinimumWidth(300);
        connect(
            field, &QLineEdit::editingFinished, this, &WebSiteExportPreviewPane::controlTextDidEndEditing);
        // Filed under the settings key, by which configureWebSiteExportControllerForPreview and
        // controlTextDidEndEditing read the field.
        m_contactFields.insert(latin(entry[0]), field);
        layout->addRow(text(entry[1]), field);
    }
    view->adjustSize();
    return view;
}

// MARK: life of the pane

void WebSiteExportPreviewPane::nibDidLoad()
{
    // Fills the built views and brings in the stored settings, then makes the first preview. The
    // order matters: the themes and tables must exist before the settings are restored into the
    // pane.
    BaseFunctionPaneController::nibDidLoad();
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    // Remembered because previewFolder still needs a name for the folder when the document can no
    // longer be reached.
    m_packageDatabaseIdentifier = document ? document->databaseIdentifier() : QString();
    // While this is set updatePreview returns at once, so the many changes below lead to the one
    // export at the end instead of one each.
    m_loading = true;
    setupThemesListTableView();
    setupTables();
    if (m_topBar)
        m_topBar->setDrawBlackLineAtTop(false);
    initialzePreviewFromUserDefaults();
    m_loading = false;
    updateEmblemImageButtons();
    updatePreview();
}

void WebSiteExportPreviewPane::setupThemesListTableView()
{
    m_themes.clear();
    for (const QString &theme : WebSiteExportThemesManager::availableThemes()) {
        // A theme without a readable thumbnail gives a null image here and is still listed.
        const QImage thumbnail(WebSiteExportThemesManager::imageFolderURLForTheme(theme) + QLatin1Char('/')
            + QLatin1String(WebSiteExportThemesManager::thumbnailFileName));
        const QString nameKey =
            WebSiteExportThemesManager::infoForTheme(theme).value(QStringLiteral("ThemeNameKey")).toString();
        // A theme whose info names no text key is shown under its own name.
        m_themes.append(std::make_shared<WebSiteExportPreviewPaneThemesListObject>(
            theme, nameKey.isEmpty() ? theme : L(latin(C::TextTable), nameKey), thumbnail));
    }
    if (!m_themesList)
        return;
    m_themesList->clear();
    for (const auto &theme : std::as_const(m_themes)) {
        auto *item = new QListWidgetItem(
            QIcon(QPixmap::fromImage(theme->themeThumbnailWithShadow())), theme->localizedThemeName());
        // The item's text is translated, so the theme's own name travels along in UserRole. The
        // selection is read from there, not from the text.
        item->setData(Qt::UserRole, theme->themeName());
        m_themesList->addItem(item);
    }
    // Connected after the filling, so adding items does not count as choosing a theme. Run this
    // method once per pane: a second connection would make themeChanged run twice for each choice.
    connect(m_themesList, &QListWidget::itemSelectionChanged, this, &WebSiteExportPreviewPane::themeChanged);
}

QList<WebSiteExportPreviewPaneThemesListObject> WebSiteExportPreviewPane::themesListObjects() const
{
    QList<WebSiteExportPreviewPaneThemesListObject> list;
    // Gives copies of the objects, so a caller's changes do not reach the pane's list.
    for (const auto &theme : m_themes)
        list.append(*theme);
    return list;
}

WebSiteExportPaneTableViewController *WebSiteExportPreviewPane::makeTable(AquaSelectionTableView *view,
    const char *key, const QList<QVariantMap> &defaults, const QString &localizationTable)
{
    // Only a missing entry leads to the defaults. A stored list that is empty is taken as it is.
    const std::optional<QList<QVariantMap>> stored =
        mutableWebSiteExportPaneTableViewControllerDataForKey(key);
    return new WebSiteExportPaneTableViewController(
        view, stored.value_or(defaults), this, localizationTable, this);
}

void WebSiteExportPreviewPane::setupTables()
{
    m_languagesTable = makeTable(m_languagesView, "LanguagesToExportDictionaries",
        WebSiteExportController::defaultLanguagesToExportDictionaries(), latin(C::LocalizationNamesTable));
    // The languages must keep one active row; the other three tables may be emptied, as the
    // controllers allow that from the start.
    m_languagesTable->setAllowsNoActiveObjects(false);
    m_personTable = makeTable(m_personView, "PersonPageSubsectionDictionaries",
        WebSiteExportController::defaultPersonPageSubsectionDictionaries(), latin(C::TextTable));
    m_familyTable = makeTable(m_familyView, "FamilyPageSubsectionDictionaries",
        WebSiteExportController::defaultFamilyPageSubsectionDictionaries(), latin(C::TextTable));
    // Stored statistics rows show their names in the language of this run.
    std::optional<QList<QVariantMap>> statistics =
        mutableWebSiteExportPaneTableViewControllerDataForKey("StatisticsPageContentsDictionaries");
    if (statistics) {
        // The stored name may come from a run in another language, so it is made anew from the
        // statistic's type number. The tables above need no such step: their names are text keys,
        // translated when a cell is shown.
        for (QVariantMap &row : *statistics)
            row.insert(latin(C::LocalizedPropertyNameKey),
                StatisticsDiagramGenerator::nameOfStatisticType(row.value(latin(C::StatisticType)).toInt()));
    }
    // The empty localization table tells the controller that these names are finished texts and
    // not keys.
    m_statisticsTable = new WebSiteExportPaneTableViewController(m_statisticsView,
        statistics.value_or(WebSiteExportController::defaultStatisticsPageContentsDictionaries()), this,
        QString(), this);
}

void WebSiteExportPreviewPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    if (m_topBar) {
        // Everything between beginPopulating and endPopulating makes up the bar's content. The
        // buttons are made once and kept, but added again each time this runs.
        m_topBar->setSpaceBetweenViews(4);
        m_topBar->setDrawBlackLineAtBottom(true);
        m_topBar->beginPopulating();
        m_topBar->addSpacerWithWidth(2, ButtonBar::PositionLeft);
        m_topBar->addSpacerWithWidth(2, ButtonBar::PositionRight);
        const auto navigation = [this](QPointer<ButtonBarButton> &button, const char *image,
                                    const QString &label, const char *name,
                                    void (WebSiteExportPreviewPane::*action)(), int position) {
            // A button that still exists is reused, so its state stays. Without an image name the
            // button gets an empty picture and shows its label alone, as for reloading and opening
            // in the browser.
            if (!button) {
                const QImage mask = image ? BRDrawing_ImagesHelper::imageNamed(latin(image)) : QImage();
                button = new ButtonBarButton(
                    mask, label, QString(), this, [this, action](QWidget *) { (this->*action)(); });
                button->setObjectName(latin(name));
                button->setBorderStyle(2);
            }
            // The order of the calls for one side is the order in which the bar receives the
            // views.
            m_topBar->addView(button, true, position);
        };
        navigation(m_previousPageButton, "FlatPreviousPageButton", QString(), "previousPageButton",
            &WebSiteExportPreviewPane::goBack, ButtonBar::PositionLeft);
        navigation(m_nextPageButton, "FlatNextPageButton", QString(), "nextPageButton",
            &WebSiteExportPreviewPane::goForward, ButtonBar::PositionLeft);
        navigation(m_reloadPageButton, nullptr, text("_WebSiteExport_ReloadButton"), "reloadPageButton",
            &WebSiteExportPreviewPane::reload, ButtonBar::PositionRight);
        navigation(m_openInBrowserButton, nullptr, text("_WebSiteExport_OpenInWebBrowserButton"),
            "openInBrowserButton", &WebSiteExportPreviewPane::openPreviewInBrowser, ButtonBar::PositionRight);
        if (!m_previewHeadlineText) {
            m_previewHeadlineText = new ButtonBarTextWithSubtitle;
            QFont font = m_previewHeadlineText->font();
            font.setPointSize(14);
            m_previewHeadlineText->setFont(font);
            m_previewHeadlineText->setOpacity(0.5f);
            m_previewHeadlineText->setText(text("_WebSiteExport_PreviewHeadline"));
            m_previewHeadlineText->setSubtitle(text("_WebSiteExport_PreviewHeadlineSubtitle"));
        }
        m_topBar->addView(m_previewHeadlineText, true, ButtonBar::PositionCenter);
        m_topBar->endPopulating();
        // Right after populating there may be no page history, so back and forward must not stay
        // enabled by default.
        updateNavigationButtons();
    }
    countPaneUsage();
}

ButtonBarButton *WebSiteExportPreviewPane::bottomButtonNamed(const QString &name) const
{
    return m_bottomButtons.value(name);
}

void WebSiteExportPreviewPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    // The action gets the clicked button as its argument, because the popovers attach themselves
    // to it.
    struct Entry
    {
        const char *name;
        const char *image;
        const char *key;
        void (WebSiteExportPreviewPane::*action)(QWidget *);
    };
    const Entry entries[] = {
        {"generalPreferencesButton", "PaneOptionsButton", "_WebSiteExport_GeneralPreferencesButton",
            &WebSiteExportPreviewPane::showGeneralPreferencesExternalViewWidget},
        {"startPersonButton", "WebSiteExport_StartPerson", "_WebSiteExport_StartPersonButton",
            &WebSiteExportPreviewPane::showStartPersonSelectionWidget},
        {"themesButton", "WebSiteExport_Themes", "_WebSiteExport_ThemesButton",
            &WebSiteExportPreviewPane::showThemesExternalViewWidget},
        {"subsectionOrderButton", "WebSiteExport_SubsectionOrder", "_WebSiteExport_SubsectionOrderButton",
            &WebSiteExportPreviewPane::showSubsectionOrderExternalViewWidget},
        {"contactButton", "WebSiteExport_Contact", "_WebSiteExport_ContactButton",
            &WebSiteExportPreviewPane::showContactExternalViewWidget},
        {"propertiesButton", "WebSiteExport_Style", "_WebSiteExport_PropertiesButton",
            &WebSiteExportPreviewPane::showPropertiesExternalViewWidget},
    };
    for (const Entry &entry : entries) {
        // Taken by reference: the subscript creates an empty entry the first time, and the button
        // made below is stored straight into it. Later calls find the same button again.
        QPointer<ButtonBarButton> &button = m_bottomButtons[latin(entry.name)];
        if (!button) {
            // Copied out of the table, since the lambda outlives entries, which is local to this
            // call.
            const auto action = entry.action;
            button =
                new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(latin(entry.image)), text(entry.key),
                    text(entry.key), this, [this, action](QWidget *sender) { (this->*action)(sender); });
            button->setObjectName(latin(entry.name));
        }
        bar->addView(button, true, ButtonBar::PositionCenter);
    }
    // Mode 0 opens the export sheet, 1 uploads and 2 replaces an uploaded site. In another mode
    // there is no start button, but the six buttons above are there.
    const char *startKey = m_previewPaneMode == 0 ? "_WebSiteExport_OpenExportSheetButton"
        : m_previewPaneMode == 1                  ? "_WebSiteExport_StartUploadButton"
        : m_previewPaneMode == 2                  ? "_WebSiteExport_StartReplaceButton"
                                                  : nullptr;
    if (!startKey)
        return;
    if (!m_startButton) {
        m_startButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("WebSiteExport_Start")),
                text(startKey), text(startKey), this, [this](QWidget *) {
                    // The mode is asked when the button is clicked. Modes 1 and 2 share one path;
                    // what tells them apart is sorted out in startKWVUpload.
                    if (m_previewPaneMode == 0)
                        openExportSheet();
                    else
                        startKWVUpload();
                });
        m_startButton->setObjectName(QStringLiteral("startButton"));
        m_startButton->setGlows(true);
    }
    bar->addView(m_startButton, true, ButtonBar::PositionRight);
}

void WebSiteExportPreviewPane::paneWillBeRemoved()
{
    // Saved before the base class does its part, while the controls that hold the settings are
    // still in place.
    savePreviewUserDefaults();
    BaseFunctionPaneController::paneWillBeRemoved();
}

void WebSiteExportPreviewPane::teardown()
{
    // Closed before anything else: the popover may be showing a view that is deleted further down,
    // such as the one of the properties controller.
    if (m_popover) {
        m_popover->close();
        m_popover = nullptr;
    }
    delete m_propertiesViewController;
    // Clearing or deleting the list can change its selection, and themeChanged must not start an
    // export in a pane being taken down.
    if (m_themesList)
        m_themesList->disconnect(this);
    if (m_webView) {
        // Cut off before stopping, so that a loadFinished caused by the stop no longer reaches the
        // pane.
        m_webView->disconnect(this);
        QMetaObject::invokeMethod(m_webView, "stop");
    }
    m_exportProgressWindow.reset();
    // The buttons call methods of this pane, so they are not left to live on in a bar that
    // outlasts it. Deleting null does nothing, which covers buttons that were never made.
    for (auto *button : {m_previousPageButton.data(), m_nextPageButton.data(), m_reloadPageButton.data(),
             m_openInBrowserButton.data()})
        delete button;
    delete m_previewHeadlineText;
    for (const QPointer<ButtonBarButton> &button : std::as_const(m_bottomButtons))
        delete button.data();
    m_bottomButtons.clear();
    delete m_startButton;
    BaseFunctionPaneController::teardown();
}

QWidget *WebSiteExportPreviewPane::windowForAlerts() const
{
    // The window the pane is shown in is preferred. Before there is a content view the document's
    // window serves, and without a document the result is null.
    if (contentView())
        return contentView()->window();
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    return document ? document->windowForSheet() : nullptr;
}

// MARK: the preview

void WebSiteExportPreviewPane::configureWebSiteExportControllerForPreview(bool preview)
{
    // Copies the whole state of the controls into the generator, so that it depends on nothing in
    // the pane afterwards. Missing views count as empty values. It runs before each preview and,
    // with preview false, before the hand-over to the upload.
    WebSiteExportController *c = m_controller;
    c->setIsPreview(preview);
    QString theme;
    if (m_themesList) {
        // Single selection gives one item or none; none leaves the theme name empty.
        const QList<QListWidgetItem *> selected = m_themesList->selectedItems();
        if (!selected.isEmpty())
            theme = selected.last()->data(Qt::UserRole).toString();
    }
    c->setTheme(theme);
    c->setWebSiteTitle(m_titleField ? m_titleField->text().trimmed() : QString());
    c->setEmblemPlatformImage(m_emblemView ? m_emblemView->image() : QImage());
    // Only the ticked rows are passed, in table order. The rows that are off stay in the table
    // controllers and are not lost.
    c->setOrderedLanguagesToExportDictionaries(
        m_languagesTable ? m_languagesTable->activeData() : QList<QVariantMap>());
    c->setOrderedPersonPageSubsectionDictionaries(
        m_personTable ? m_personTable->activeData() : QList<QVariantMap>());
    c->setOrderedFamilyPageSubsectionDictionaries(
        m_familyTable ? m_familyTable->activeData() : QList<QVariantMap>());
    c->setOrderedStatisticsPageContentsDictionaries(
        m_statisticsTable ? m_statisticsTable->activeData() : QList<QVariantMap>());
    // toHtml gives markup even for an empty text, so emptiness is judged by the plain text. A
    // comment of blanks alone counts as none.
    c->setComment(m_commentView && !m_commentView->toPlainText().trimmed().isEmpty() ? m_commentView->toHtml()
                                                                                     : QString());
    c->setContactInformationName(m_contactFields.value(latin(K::ContactInformationName))->text());
    c->setContactInformationAddress(m_contactFields.value(latin(K::ContactInformationAddress))->text());
    c->setContactInformationCity(m_contactFields.value(latin(K::ContactInformationCity))->text());
    c->setContactInformationEMail(m_contactFields.value(latin(K::ContactInformationEMail))->text());
    c->setContactInformationPhoneNumber(
        m_contactFields.value(latin(K::ContactInformationPhoneNumber))->text());
    // A key without a box reads as off and does not crash, so a misspelt key here goes unnoticed.
    const auto on = [this](const char *key) {
        const QCheckBox *box = m_checkBoxes.value(latin(key));
        return box && box->isChecked();
    };
    c->setHideLivingPersonDetails(on(K::HideLivingPersonDetails));
    c->setHideInformationsMarkedAsPrivate(on(K::HideInformationsMarkedAsPrivate));
    c->setShowWebSiteCreatedWithKWV(on("ShowWebSiteCreatedWithKWV"));
    c->setShowCreationDate(on("ShowCreationDate"));
    c->setExportGedcomFile(on("ExportGedcomFile"));
    c->setExportPictures(on("ExportPictures"));
    c->setExportVideos(on("ExportVideos"));
    c->setExportPDFs(on("ExportPDFs"));
    c->setExportAudios(on("ExportAudios"));
    c->setExportURLs(on("ExportURLs"));
    c->setExportCharts(on("ExportCharts"));
    c->setReducePictureSize(on("ReducePictureSize"));
}

QString WebSiteExportPreviewPane::previewFolder() const
{
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    // The live document is asked first; the identifier kept by nibDidLoad serves when there is
    // none.
    const QString identifier = document ? document->databaseIdentifier() : m_packageDatabaseIdentifier;
    // The program's own private temporary folder, not the shared one: nobody else can place a
    // link or a page where the preview is written and shown; it is emptied when the program ends.
    QString folder = DatabasesManager::pathToKinweaveTempFolder();
    if (folder.isEmpty())
        return QString();
    // The identifier is the package's own; one that is no plain name makes no folder of it.
    if (!identifier.isEmpty() && !identifier.contains(QLatin1Char('/'))
        && !identifier.startsWith(QLatin1Char('.')))
        folder += QLatin1Char('/') + identifier;
    // With a temporary folder /t and the identifier ab12 the site goes to /t/ab12/Kinweave. An
    // identifier such as ../x is left out, which gives /t/Kinweave. Separate folders keep the
    // previews of two open databases from overwriting each other.
    return folder + QStringLiteral("/Kinweave");
}

// Exports the site anew with the current settings and shows it. All changes in the pane end here.
// The export runs to its end before the view is touched, so the view does not load a half-written
// page.
void WebSiteExportPreviewPane::updatePreview()
{
    if (m_loading)
        return;
    const QString folder = previewFolder();
    configureWebSiteExportControllerForPreview(true);
    Message error;
    // Kept for openPreviewInBrowser, which must not open what a failed export left behind.
    m_lastPreviewSucceeded = m_controller->startExportTo(folder, &error);
    const QUrl index =
        QUrl::fromLocalFile(folder + QLatin1Char('/') + WebSiteExportHTMLIndexPage::defaultFileName());
    if (!m_lastPreviewSucceeded) {
        // Whatever the folder holds now is not the site: say why instead.
        m_previewMessage->setText(
            text("_WebSiteExport_PreviewFailed") + QStringLiteral("\n\n") + error.text());
        m_previewStack->setCurrentWidget(m_previewMessage);
        return;
    }
    if (!m_webView) {
        // Without a web view the site is still written, and its start page can be opened in the
        // browser.
        m_currentPreviewURL = index;
        return;
    }
    // Set before any loading below, so the view knows the folder by the time it asks for a page.
    m_webView->setProperty("previewFolder", folder);
    m_previewStack->setCurrentWidget(m_webView);
    // Example: the user is on a person's page and changes the title. The file was written again,
    // so the view reloads it and stays there. If the new settings no longer produce that page, the
    // file test fails and the start page is loaded. The folder is compared with a slash at its
    // end, so a neighbouring folder whose name merely begins the same does not match.
    const QUrl shown = m_webView->property("url").toUrl();
    // The page on show is also the one the browser opens; the start page replaces it below if it
    // no longer exists.
    m_currentPreviewURL = shown;
    // The user stays on the page they went to, while it is still there.
    if (shown.isLocalFile() && QFileInfo(shown.toLocalFile()).isFile()
        && QFileInfo(shown.toLocalFile())
               .canonicalFilePath()
               .startsWith(QFileInfo(folder).canonicalFilePath() + QLatin1Char('/'))) {
        QMetaObject::invokeMethod(m_webView, "reload");
        return;
    }
    m_currentPreviewURL = index;
    m_webView->setProperty("url", m_currentPreviewURL);
}

// Decides whether the preview may go to url and tells the user when it may not. True is returned
// only for an existing file below the preview folder.
bool WebSiteExportPreviewPane::acceptsPreviewNavigation(const QUrl &url)
{
    // Files of the preview folder only: a web address, another file or a missing one is refused.
    const QString scheme = url.scheme().toLower();
    if (!url.isLocalFile() || scheme.startsWith(QLatin1String("http"))) {
        showUnreachableLinkMessage();
        return false;
    }
    const QFileInfo file(url.toLocalFile());
    // canonicalFilePath resolves links and .. parts and gives an empty string for a path that does
    // not exist. So a/../../x is judged by where it really leads. An empty root must be refused on
    // its own: with it the prefix would be a mere slash, which fits every absolute path.
    const QString root = QFileInfo(previewFolder()).canonicalFilePath();
    const QString path = file.canonicalFilePath();
    if (!file.isFile() || root.isEmpty() || !path.startsWith(root + QLatin1Char('/'))) {
        showUnreachableLinkMessage();
        return false;
    }
    return true;
}

void WebSiteExportPreviewPane::previewRequestedNewWindow()
{
    showUnreachableLinkMessage();
}

bool WebSiteExportPreviewPane::hasShownUnreachableLinkAlert()
{
    return unreachableLinkAlertShown;
}

void WebSiteExportPreviewPane::showUnreachableLinkMessage()
{
    // The first refused link gets the explanation, each later one a beep, whichever window it
    // happens in.
    if (unreachableLinkAlertShown) {
        QApplication::beep();
        return;
    }
    // Set before the question is asked, so a further refusal while it is open beeps and does not
    // stack a second alert.
    unreachableLinkAlertShown = true;
    askChoiceQuestion(windowForAlerts(), text("_WebSiteExport_CantDisplayLinkInPreviewMessage"),
        text("_WebSiteExport_CantDisplayLinkInPreviewInformative"), {L("CoreCommon", "_Common_OKButton")},
        nullptr);
}

void WebSiteExportPreviewPane::updateNavigationButtons()
{
    // Without a web view both buttons are off. The history is read from the view each time, not
    // counted here.
    if (m_previousPageButton)
        m_previousPageButton->setEnabled(m_webView && m_webView->property("canGoBack").toBool());
    if (m_nextPageButton)
        m_nextPageButton->setEnabled(m_webView && m_webView->property("canGoForward").toBool());
}

void WebSiteExportPreviewPane::webViewDidFinishLoading()
{
    // The history has changed only once a page is loaded, so this is the moment to look at it
    // again.
    updateNavigationButtons();
}

void WebSiteExportPreviewPane::goBack()
{
    if (m_webView)
        QMetaObject::invokeMethod(m_webView, "back");
}

void WebSiteExportPreviewPane::goForward()
{
    if (m_webView)
        QMetaObject::invokeMethod(m_webView, "forward");
}

void WebSiteExportPreviewPane::reload()
{
    if (m_webView)
        QMetaObject::invokeMethod(m_webView, "reload");
}

void WebSiteExportPreviewPane::openPreviewInBrowser()
{
    // Exported first, so the browser shows the settings as they are now. After a failure nothing
    // opens; the pane shows the reason.
    updatePreview();
    if (m_lastPreviewSucceeded && m_currentPreviewURL.isLocalFile())
        QDesktopServices::openUrl(m_currentPreviewURL);
}

void WebSiteExportPreviewPane::themeChanged()
{
    // The generator still holds the former theme, because the new selection reaches it only
    // further down. That is how the old name is known here.
    const QString old = m_controller->theme();
    QString selected;
    if (m_themesList && !m_themesList->selectedItems().isEmpty())
        selected = m_themesList->selectedItems().last()->data(Qt::UserRole).toString();
    // The properties of the old theme are saved under its name before the new theme's are loaded
    // over them. The other way round, the changes made to the old theme would be lost.
    if (!old.isEmpty())
        saveThemesManagerUserDefaultsForTheme(old);
    initializeThemesManagerFromUserDefaultsForTheme(selected);
    // Set here and not left to updatePreview, which returns early while the pane is loading.
    // Otherwise the next change would take a wrong theme for the old one.
    m_controller->setTheme(selected);
    updatePreview();
}

// MARK: popovers

void WebSiteExportPreviewPane::showPopover(QWidget *content, QWidget *sender)
{
    // Shows content in a floating widget attached to sender. An open one is closed first, even
    // when there turns out to be nothing to show, so clicking a button also dismisses the former
    // popover.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    if (!content || !sender)
        return;
    delete m_popover;
    m_popover = new ExternalViewWidget(content, this, this);
    m_popover->showAttachedToView(sender, QSizeF(-1, -1), 1);
}

void WebSiteExportPreviewPane::showGeneralPreferencesExternalViewWidget(QWidget *sender)
{
    showPopover(m_generalPreferencesView, sender);
}

void WebSiteExportPreviewPane::showThemesExternalViewWidget(QWidget *sender)
{
    showPopover(m_themesView, sender);
}

void WebSiteExportPreviewPane::showSubsectionOrderExternalViewWidget(QWidget *sender)
{
    showPopover(m_subsectionOrderView, sender);
}

void WebSiteExportPreviewPane::showContactExternalViewWidget(QWidget *sender)
{
    showPopover(m_contactView, sender);
}

void WebSiteExportPreviewPane::showPropertiesExternalViewWidget(QWidget *sender)
{
    // Closed before the old controller is deleted, since the open popover may be showing that
    // controller's view.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // Built anew for the theme shown now; a theme without properties has no popover.
    delete m_propertiesViewController;
    m_propertiesViewController =
        new WebSiteExportPropertiesViewController(m_controller->themesManager(), this);
    // Null for a theme without properties; the controller is then kept until the next call or the
    // teardown.
    QWidget *view = m_propertiesViewController->view();
    if (!view)
        return;
    showPopover(view, sender);
    // The colour panel serves the properties' wells only while their popover is open.
    if (!m_popover)
        return;
    m_popover->setDelegate(this);
    m_popover->setWidgetDidCloseAction([](BaseFloatingWidget *) {
        // The colour panel is shared by the whole program. It is hidden only if a well is using
        // it, and its alpha channel is switched off again so that the next user of the panel does
        // not inherit it.
        if (ColorWell::sharedColorPanelTarget()) {
            ColorWell::sharedColorPanel()->hide();
            ColorWell::sharedColorPanel()->setOption(QColorDialog::ShowAlphaChannel, false);
        }
    });
}

void WebSiteExportPreviewPane::widgetDidClose(BaseFloatingWidget *) { }

void WebSiteExportPreviewPane::showStartPersonSelectionWidget(QWidget *sender)
{
    // Owned by the pane as well: its list shows persons of this database only while the pane lives.
    auto *widget = new PersonSelectionWidget(m_controller->context(), this);
    widget->setCommitTargetAndAction(this, &WebSiteExportPreviewPane::personSelectionWidgetDidCommit);
    // The list opens at the start person in force, so the user sees the present choice.
    widget->setPersonToSelectFirst(m_controller->startPerson());
    widget->showAttachedToView(sender, QSizeF(0, 0), 1);
}

void WebSiteExportPreviewPane::personSelectionWidgetDidCommit(BaseFloatingWidget *widget)
{
    // A widget of another kind, or a commit without a person, clears the start person; the preview
    // is then made without a chosen one.
    auto *selection = qobject_cast<PersonSelectionWidget *>(widget);
    m_controller->setStartPerson(selection ? selection->selectedPerson() : nullptr);
    updatePreview();
}

// MARK: emblem

void WebSiteExportPreviewPane::selectEmblem()
{
    // open() returns at once and the choice arrives later through the signal. The pane may be gone
    // by then, so the handler holds it weakly. Cancelling the panel sends no fileSelected and
    // leaves the emblem as it is.
    QPointer<WebSiteExportPreviewPane> self = this;
    auto *panel = new QFileDialog(windowForAlerts());
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(QStringLiteral("*.png *.jpg *.jpeg"));
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setObjectName(QStringLiteral("selectEmblemPanel"));
    connect(panel, &QFileDialog::fileSelected, this, [self](const QString &path) {
        if (self)
            self->setEmblemImage(QImage(path));
    });
    panel->open();
}

void WebSiteExportPreviewPane::removeEmblem()
{
    setEmblemImage(QImage());
}

void WebSiteExportPreviewPane::setEmblemImage(const QImage &image)
{
    // All ways to an emblem meet here: panel, drop and removal. A null image means no emblem. The
    // view holds the picture, and the export reads it from there, so it must be set before
    // updatePreview.
    if (m_emblemView)
        m_emblemView->setImage(image);
    updateEmblemImageButtons();
    updatePreview();
}

void WebSiteExportPreviewPane::updateEmblemImageButtons()
{
    // There is something to remove only while the view holds a picture.
    if (m_removeEmblemButton)
        m_removeEmblemButton->setEnabled(m_emblemView && !m_emblemView->image().isNull());
}

bool WebSiteExportPreviewPane::dropTargetImageViewWantsToSetImageFromFilePath(
    DropTargetImageView *, const QString &path)
{
    // Two tests: first whether the file is of an accepted kind, then whether it can be decoded. If
    // either fails, false is returned and the present emblem stays. The variant for dropped data
    // below goes the same way.
    if (!WebSiteExportEmblemSelectView::isEmblemPictureFile(path))
        return false;
    const QImage image(path);
    if (image.isNull())
        return false;
    setEmblemImage(image);
    return true;
}

bool WebSiteExportPreviewPane::dropTargetImageViewWantsToSetImageFromData(
    DropTargetImageView *, const QByteArray &data)
{
    if (!WebSiteExportEmblemSelectView::isEmblemPicture(data))
        return false;
    const QImage image = QImage::fromData(data);
    if (image.isNull())
        return false;
    setEmblemImage(image);
    return true;
}

// MARK: edits

void WebSiteExportPreviewPane::controlTextDidEndEditing()
{
    // The generator holds the values of the last export, so comparing with it tells whether the
    // edit changed anything. A null string means that no value has been set yet and counts as
    // different, even if the field is empty.
    const auto differs = [](const QString &stored, const QString &shown) {
        return stored.isNull() || stored != shown;
    };
    const auto field = [this](const char *key) {
        return m_contactFields.value(latin(key))->text();
    };
    // The title is trimmed as in configureWebSiteExportControllerForPreview. Compared untrimmed, a
    // title with a blank at its end would differ each time and be exported again whenever the
    // field loses the focus.
    const WebSiteExportController *c = m_controller;
    if (differs(c->contactInformationAddress(), field(K::ContactInformationAddress))
        || differs(c->contactInformationCity(), field(K::ContactInformationCity))
        || differs(c->contactInformationName(), field(K::ContactInformationName))
        || differs(c->contactInformationEMail(), field(K::ContactInformationEMail))
        || differs(c->contactInformationPhoneNumber(), field(K::ContactInformationPhoneNumber))
        || differs(c->webSiteTitle(), m_titleField->text().trimmed())) {
        // Tells the generator that its content has changed before the next export is started.
        m_controller->setNeedsUpdate(true);
        updatePreview();
    }
}

void WebSiteExportPreviewPane::textDidEndEditing()
{
    // Must be worked out exactly as in configureWebSiteExportControllerForPreview, or an unchanged
    // comment would look edited. QString treats null and empty as equal, so leaving an empty
    // comment view starts no export.
    const QString shown = m_commentView && !m_commentView->toPlainText().trimmed().isEmpty()
        ? m_commentView->toHtml()
        : QString();
    if (m_controller->comment() != shown) {
        m_controller->setNeedsUpdate(true);
        updatePreview();
    }
}

// MARK: export

void WebSiteExportPreviewPane::openExportSheet()
{
    auto *sheet = new WebSiteExportExportToSheet(this);
    // The sheet is attached to the pane's window. It gets the pane itself and asks it for what it
    // needs; the pointer is not used here after release().
    sheet->openAsSheetModalForWindow(windowForAlerts());
    sheet->release();
}

void WebSiteExportPreviewPane::exportDidReachLevel(float level)
{
    // The generator reports its progress through this and the next two methods. A preview runs
    // without a progress window, and the reports then go nowhere.
    if (m_exportProgressWindow)
        m_exportProgressWindow->setProgress(level);
}

void WebSiteExportPreviewPane::exportDidReachProgressInformativeText(const QString &text)
{
    if (m_exportProgressWindow)
        m_exportProgressWindow->setInformativeTextString(text);
}

void WebSiteExportPreviewPane::exportDidReachProgressTextUnderIndicator(const QString &text)
{
    if (m_exportProgressWindow)
        m_exportProgressWindow->setProgressTextUnderIndicator(text);
}

// MARK: hand-over to the web-space pane

void WebSiteExportPreviewPane::startKWVUpload()
{
    // Hands the finished settings to the pane below and removes this one. The generator is set up
    // with preview false, as the real site is wanted now.
    configureWebSiteExportControllerForPreview(false);
    PathPaneContainerController *container = pathPaneContainerController();
    FunctionPaneDescriptionsContainer *path =
        container ? container->functionPaneDescriptionContainer() : nullptr;
    // A pane below is needed to take the site over: at least two descriptions, this pane's being
    // the last. Otherwise nothing is handed over and the pane stays.
    if (!path || path->functionPaneDescriptions().size() < 2)
        return;
    const FunctionPaneDescriptionList &descriptions = path->functionPaneDescriptions();
    // With three descriptions (0, 1 and 2) this pane is number 2 and the one below is 3 - 2 = 1.
    const FunctionPaneDescription &below = descriptions.at(descriptions.size() - 2);
    const QVariantMap &own = functionPaneDescription().localFunctionPaneAttributes();
    // The configured generator goes to the pane below, which keeps it once this pane is gone.
    m_controller->setParent(nullptr);
    // Stored as a plain QObject pointer, so the receiver has to cast it back. The attribute does
    // not delete it: from here on the receiver is responsible for the object.
    below.setLocalFunctionPaneAttribute(QStringLiteral("KWV_UPLOAD_WEBSITE_EXPORT_CONTROLLER_KEY"),
        QVariant::fromValue<QObject *>(m_controller));
    below.setLocalFunctionPaneAttribute(latin(MainWindowKeys::WebSiteExportPreviewPaneModeKey),
        own.value(latin(MainWindowKeys::WebSiteExportPreviewPaneModeKey)));
    // Only replacing an uploaded site needs the tree of what is already there, so it is passed on
    // in mode 2 alone.
    if (m_previewPaneMode == 2)
        below.setLocalFunctionPaneAttribute(latin(WebSiteExportPreviewPaneKeys::UploadTreeKey),
            own.value(latin(WebSiteExportPreviewPaneKeys::UploadTreeKey)));
    // The pane still lives for a while, and its other methods use m_controller without a check. A
    // fresh one keeps them working without touching the generator just given away.
    m_controller = new WebSiteExportController(managedObjectContext(), this);
    // Comes last, because it takes this pane out of the path: nothing after it may rely on the
    // pane or on the references taken above.
    path->removeLastFunctionPaneDescriptionAndTakeHistorySnapshot(false);
}
