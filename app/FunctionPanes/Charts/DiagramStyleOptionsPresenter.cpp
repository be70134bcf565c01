/*
 * Builds the style popover of a chart and carries the user's choices back to the chart generator.
 * Loading copies the generator's configuration dictionaries into a
 * DiagramObjectConfigurationsController and adds a section for each supported kind found there.
 * Galleries, pop-ups and font selectors read that copy, and a changed setting makes it emit
 * settingDidChange, on which the whole dictionary goes to the generator and the options
 * controller. The copy must therefore be filled before the sections are made. For fractal charts
 * the line style pop-up is also disabled.
 */
#include "app/FunctionPanes/Charts/DiagramStyleOptionsPresenter.h"

#include "app/Controls/FontSelectorView.h"

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/FanDiagramPersonObject.h"
#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"
#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include "platform/Localization.h"

#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmapCache>
#include <QVBoxLayout>

#include <memory>

namespace K = ChartStyleKeys;

KW_REGISTER_OPTIONS_PRESENTER(DiagramStyleOptionsPresenter)

namespace {
QString text(const char *key)
{
    return L("BaseReportAndDiagramPanes", key);
}

QString name(const char *kind)
{
    return QString::fromLatin1(kind);
}

constexpr int sectionWidth = 340;
constexpr double previewScale = 2;
} // namespace

// MARK: configurations controller

// A step of a key path: the content (its keys are the kinds) or one kind (its keys are settings).
class DiagramObjectConfigurationsController::Node : public QObject, public KeyValueCoding
{
public:
    // The owner is also the QObject parent, so a node is deleted with the controller it points to.
    // An empty kind marks the content node.
    Node(DiagramObjectConfigurationsController *owner, const QString &kind)
        : QObject(owner)
        , m_owner(owner)
        , m_kind(kind)
    {
    }
    QVariant valueForUndefinedKey(const QString &key) const override
    {
        // At the content level the key names a kind and the answer is that kind's node, from which
        // the next step of the path continues. An unknown kind ends the path with an invalid
        // value.
        if (m_kind.isEmpty()) {
            Node *kind = m_owner->m_kindNodes.value(key);
            return kind ? kvcVariant(kind) : QVariant();
        }
        return m_owner->settingOfKind(m_kind, key);
    }
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override
    {
        // Writing to the content node is ignored, so a key path can change the settings inside a
        // kind but cannot replace a whole kind.
        if (!m_kind.isEmpty())
            m_owner->setSettingOfKind(value, m_kind, key);
    }
    QObject *asQObject() override { return this; }

private:
    DiagramObjectConfigurationsController *m_owner;
    QString m_kind;
};

DiagramObjectConfigurationsController::DiagramObjectConfigurationsController(QObject *parent)
    : QObject(parent)
    , m_contentNode(new Node(this, QString()))
{
}

// Replaces all settings without emitting settingDidChange, so loading a chart's configurations
// does not write them straight back.
void DiagramObjectConfigurationsController::setContent(const QVariantMap &content)
{
    m_content = content;
    // Existing nodes are reused, so objects that hold one keep a valid node. The node of a kind
    // that has gone stays too, but its settings then read as invalid values because nodes hold no
    // data of their own.
    for (auto kind = content.cbegin(); kind != content.cend(); ++kind) {
        if (!m_kindNodes.contains(kind.key()))
            m_kindNodes.insert(kind.key(), new Node(this, kind.key()));
    }
}

// A missing kind or setting gives an invalid QVariant. The galleries and pop-ups convert it with
// toInt() and so read 0.
QVariant DiagramObjectConfigurationsController::settingOfKind(const QString &kind, const QString &key) const
{
    return m_content.value(kind).toMap().value(key);
}

void DiagramObjectConfigurationsController::setSettingOfKind(
    const QVariant &value, const QString &kind, const QString &key)
{
    // A kind the chart does not have is not added by writing to it; otherwise it would reach the
    // generator with the next write-back.
    if (!m_content.contains(kind))
        return;
    // The nested map is held by value inside a QVariant, so it is copied out, changed and put
    // back. Changing the copy alone would leave m_content as it was.
    QVariantMap settings = m_content.value(kind).toMap();
    settings.insert(key, value);
    m_content.insert(kind, settings);
    // Observers hear of the change after the new value is stored, so reading it back gives the new
    // one. The signal below follows and starts the write-back. Neither step checks whether the
    // value differs, so callers compare first when they want to avoid needless work.
    if (Node *node = m_kindNodes.value(kind))
        node->didChangeValueForKey(key);
    emit settingDidChange(kind, key);
}

QVariant DiagramObjectConfigurationsController::valueForUndefinedKey(const QString &key) const
{
    // The single key that starts a path. A path such as content, kind, setting goes from here to
    // the content node, then to the kind's node and ends in settingOfKind().
    if (key == QLatin1String("content"))
        return kvcVariant(m_contentNode);
    return QVariant();
}

// MARK: gallery items

QString DiagramStyleOptionsPresenterDiagramPersonBoxObjectImageBrowserPreviewItem::imageUIDForStyle(int style)
{
    // The prefix keeps these keys apart from those of the fan backgrounds, since both go into the
    // same application-wide pixmap cache. Style 2 gives DiagramPersonBoxStyle_2, background mode 2
    // gives FanDiagramPersonBackgroundMode_2.
    return QStringLiteral("DiagramPersonBoxStyle_%1").arg(style);
}

QString DiagramStyleOptionsPresenterDiagramFanDiagramObjectImageBrowserPreviewItem::imageUIDForBackgroundMode(
    int mode)
{
    return QStringLiteral("FanDiagramPersonBackgroundMode_%1").arg(mode);
}

// MARK: presenter

bool DiagramStyleOptionsPresenter::diagramStyleOptionsPresenterNecessaryForGenerator(
    const BaseDiagramGenerator *generator)
{
    if (!generator)
        return false;
    const QVariantMap configurations = generator->diagramObjectConfigurationDictionaries();
    // One of these kinds is enough, and they are the same four for which sections are made. A kind
    // added to one place needs adding to the other, or the popover would come up empty or not be
    // offered.
    for (const char *kind : {K::PersonBoxKind, K::ShapeLineKind, K::FanPersonKind, K::TimelinePersonKind}) {
        if (configurations.contains(name(kind)))
            return true;
    }
    return false;
}

DiagramStyleOptionsPresenter::DiagramStyleOptionsPresenter(
    BaseOptionsController *optionsController, const QString &nibName)
    : OptionsPresenter(optionsController, nibName)
    , m_configurationsController(new DiagramObjectConfigurationsController(this))
{
}

DiagramStyleOptionsPresenter::~DiagramStyleOptionsPresenter()
{
    // Cuts the connection to the options controller first, so that no option change reaches the
    // presenter while it is being taken down.
    teardownGeneratorSpecificActions();
    // The font selectors read the configurations controller; they must not outlive it unbound.
    for (FontSelectorView *selector : {m_personBoxFontSelectorView.data(), m_fanFontSelectorView.data(),
             m_timelineFontSelectorView.data()}) {
        if (selector)
            selector->setObjectToGetCurrentFont(nullptr);
    }
    // The configurations controller is a child and is deleted later, by the QObject destructor.
    // Its signal must not call back into a presenter whose own part is already gone.
    disconnect(m_configurationsController, nullptr, this, nullptr);
}

BaseDiagramGenerator *DiagramStyleOptionsPresenter::generator() const
{
    // Looked up anew on each call, so it follows the controller's current options object. Null
    // without a controller or when that object is no chart generator.
    return optionsController() ? qobject_cast<BaseDiagramGenerator *>(optionsController()->optionsObject())
                               : nullptr;
}

QWidget *DiagramStyleOptionsPresenter::styleOptionsView()
{
    // The root is made on the first call and handed out again on later ones.
    if (!optionsView()) {
        // The sections are laid out here; the root only stacks them.
        auto *root = new QWidget;
        root->setObjectName(name(K::NibName));
        root->resize(sectionWidth, 0);
        setOptionsView(root);
    }
    return optionsView();
}

void DiagramStyleOptionsPresenter::nibDidLoad()
{
    // The sections come before the generator's own rules, because those disable the line style
    // pop-up, which does not exist until its section is made.
    loadDiagramObjectConfigurationsAndAppendToOptionsView();
    initGeneratorSpecificActions();
    OptionsPresenter::nibDidLoad();
}

void DiagramStyleOptionsPresenter::loadDiagramObjectConfigurationsAndAppendToOptionsView()
{
    BaseDiagramGenerator *generator = this->generator();
    if (!generator)
        return;
    const QVariantMap configurations = generator->diagramObjectConfigurationDictionaries();
    // The whole dictionary is kept, including kinds that get no section, so writing it back later
    // does not lose them. It has to be in place before the sections below read their stored
    // values.
    m_configurationsController->setContent(configurations);
    connect(m_configurationsController, &DiagramObjectConfigurationsController::settingDidChange, this,
        [this] { writeConfigurationsBack(); });
    // The sections are chosen once, from the kinds the chart has now, in a fixed order.
    if (configurations.contains(name(K::PersonBoxKind)))
        addViewToOptionsView(m_personBoxView = makePersonBoxSection());
    if (configurations.contains(name(K::ShapeLineKind)))
        addViewToOptionsView(m_shapeLineView = makeShapeLineSection());
    if (configurations.contains(name(K::FanPersonKind)))
        addViewToOptionsView(m_fanPersonView = makeFanPersonSection());
    if (configurations.contains(name(K::TimelinePersonKind)))
        addViewToOptionsView(m_timelinePersonView = makeTimelinePersonSection());
}

namespace {
// A section: a bold title over a form of labelled controls, sized to what it holds.
QWidget *newSection(const QString &title, QFormLayout **form)
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(14, 10, 14, 8);
    layout->setSpacing(6);
    auto *heading = new QLabel(title);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // The heading takes index 0 of the layout and the form index 1. The sections with a gallery
    // rely on this: they insert it at index 1, between the two.
    layout->addWidget(heading);
    *form = new QFormLayout;
    (*form)->setLabelAlignment(Qt::AlignRight);
    layout->addLayout(*form);
    return section;
}

// Call this after the last row has been added, since the height is taken from the size hint of the
// finished contents.
void finishSection(QWidget *section)
{
    section->setFixedWidth(sectionWidth);
    section->adjustSize();
    section->resize(sectionWidth, section->sizeHint().height());
}
} // namespace

QListWidget *DiagramStyleOptionsPresenter::makeGallery(const QString &objectName)
{
    auto *gallery = new QListWidget;
    gallery->setObjectName(objectName);
    gallery->setViewMode(QListView::IconMode);
    gallery->setFlow(QListView::LeftToRight);
    gallery->setWrapping(true);
    gallery->setResizeMode(QListView::Adjust);
    gallery->setMovement(QListView::Static);
    gallery->setSelectionMode(QAbstractItemView::SingleSelection);
    gallery->setIconSize(QSize(84, 52));
    gallery->setGridSize(QSize(96, 80));
    gallery->setUniformItemSizes(true);
    gallery->setWordWrap(true);
    // Room for two rows of cells: 2 * 80 = 160, with 12 to spare. The fan section lowers this to
    // 92, one row with the same 12.
    gallery->setFixedHeight(172);
    // Titles small and grey; the chosen one white on the highlight.
    QFont small = gallery->font();
    // Two points below the list's font but not under 7: 13 becomes 11, and 8 becomes 7. A font set
    // in pixels reports a point size of -1 and also ends at 7.
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 2));
    gallery->setFont(small);
    gallery->setStyleSheet(QStringLiteral("QListWidget::item { color: grey; }"
                                          "QListWidget::item:selected { color: white; }"));
    connect(gallery, &QListWidget::itemSelectionChanged, this,
        [this, gallery] { imageBrowserSelectionDidChange(gallery); });
    return gallery;
}

// Fills the gallery in the order of the enum lists, so an item's row is also its index in them;
// the selection code depends on that. The browser must already be stored in its member, because
// the count and the kind of item are found by comparing pointers.
void DiagramStyleOptionsPresenter::reloadGallery(QListWidget *browser)
{
    // Clearing and filling can change the selection, which would otherwise run the selection
    // handler and might store a setting the user did not choose.
    const QSignalBlocker blocker(browser);
    browser->clear();
    const int count = numberOfItemsInImageBrowser(browser);
    for (int index = 0; index < count; ++index) {
        // Previews are drawn once per program run: the galleries of every chart share them.
        QString uid;
        QString title;
        // Drawing is put off in a function so that it happens on a cache miss alone; key and title
        // are cheap and are needed each time.
        std::function<QImage()> image;
        if (browser == m_personBoxStylesImageBrowserView) {
            const int style = DiagramPersonBoxObject::allStyleEnumsAsNumbers().at(index);
            uid = DiagramStyleOptionsPresenterDiagramPersonBoxObjectImageBrowserPreviewItem::imageUIDForStyle(
                style);
            title = DiagramPersonBoxObject::localizedTitleOfStyle(style);
            image = [this, index] {
                // The optional can be used unchecked because index stays below the size of the
                // same list that personBoxItemAtIndex() tests against.
                return personBoxItemAtIndex(index)->image;
            };
        } else {
            const int mode = FanDiagramPersonObject::allBackgroundModeEnumsAsNumbers().at(index);
            uid = DiagramStyleOptionsPresenterDiagramFanDiagramObjectImageBrowserPreviewItem::
                imageUIDForBackgroundMode(mode);
            title = FanDiagramPersonObject::localizedTitleOfBackgroundMode(mode);
            image = [this, index] {
                return fanItemAtIndex(index)->image;
            };
        }
        QPixmap preview;
        // QPixmapCache has a size limit and may drop entries; a dropped preview is simply drawn
        // and inserted again.
        if (!QPixmapCache::find(uid, &preview)) {
            preview = QPixmap::fromImage(image());
            QPixmapCache::insert(uid, preview);
        }
        auto *item = new QListWidgetItem(QIcon(preview), title, browser);
        item->setData(Qt::UserRole, uid);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
}

// Shows the stored value and writes nothing. With the values 0, 1 and 2, a stored 2 selects row 2,
// while a stored 9 is not found, gives -1 and falls back to row 0 without changing the setting.
void DiagramStyleOptionsPresenter::selectStoredValueInGallery(QListWidget *browser)
{
    const bool personBox = browser == m_personBoxStylesImageBrowserView;
    const QList<int> values = personBox ? DiagramPersonBoxObject::allStyleEnumsAsNumbers()
                                        : FanDiagramPersonObject::allBackgroundModeEnumsAsNumbers();
    const QVariant stored = personBox
        ? m_configurationsController->settingOfKind(name(K::PersonBoxKind), name(K::StyleSetting))
        : m_configurationsController->settingOfKind(name(K::FanPersonKind), name(K::BackgroundModeSetting));
    const int index = int(values.indexOf(stored.toInt()));
    // Keeps this selection from being taken for the user's choice. It also prevents a loop, since
    // the selection handler calls this method when nothing is selected.
    const QSignalBlocker blocker(browser);
    browser->clearSelection();
    if (QListWidgetItem *item = browser->item(std::max(0, index))) {
        item->setSelected(true);
        browser->setCurrentItem(item);
        browser->scrollToItem(item);
    }
}

// Fills popUp from menu and ties it to one integer setting of a kind. Takes ownership of menu,
// which is deleted on return, so callers pass a new one and do not keep it.
void DiagramStyleOptionsPresenter::bindPopUp(
    QComboBox *popUp, QMenu *menu, const QString &kind, const QString &key)
{
    const std::unique_ptr<QMenu> owned(menu);
    setMenuOfPopUpButton(popUp, menu);
    const int index = popUp->findData(m_configurationsController->settingOfKind(kind, key).toInt());
    // A stored value that no item carries gives -1 and shows the first item; the setting itself is
    // left alone.
    popUp->setCurrentIndex(std::max(0, index));
    // QComboBox sends activated for choices by the user and not for setCurrentIndex(), so showing
    // the stored value above triggers no write.
    connect(popUp, &QComboBox::activated, this, [this, popUp, kind, key](int index) {
        const QVariant value = popUp->itemData(index);
        // Also sent when the same item is picked again; the comparison spares the chart a rebuild
        // in that case.
        if (value.toInt() != m_configurationsController->settingOfKind(kind, key).toInt())
            m_configurationsController->setSettingOfKind(value, kind, key);
    });
}

// The selector reads its font through a key path that the configurations controller resolves node
// by node. The destructor has to undo this binding, as the selector is given the controller's
// address.
void DiagramStyleOptionsPresenter::bindFontSelector(FontSelectorView *selector, const QString &kind)
{
    selector->setObjectToGetCurrentFont(m_configurationsController);
    selector->setKeyPathToGetCurrentFont(
        QStringLiteral("content.%1.%2").arg(kind, name(K::BaseFontStringSetting)));
}

QWidget *DiagramStyleOptionsPresenter::makePersonBoxSection()
{
    QFormLayout *form = nullptr;
    QWidget *section = newSection(text("_DiagramStyleOptions_PersonBoxTitle"), &form);
    section->setObjectName(QStringLiteral("personDiagramObjectConfigigurationView"));
    // Stored in the member before it is filled, because reloadGallery() and
    // selectStoredValueInGallery() recognise the gallery by that member.
    m_personBoxStylesImageBrowserView = makeGallery(QStringLiteral("personBoxStylesImageBrowserView"));
    // The cast holds because newSection() always gives the section a QVBoxLayout.
    static_cast<QVBoxLayout *>(section->layout())->insertWidget(1, m_personBoxStylesImageBrowserView);
    reloadGallery(m_personBoxStylesImageBrowserView);
    selectStoredValueInGallery(m_personBoxStylesImageBrowserView);

    m_personBoxFontSelectorView = new FontSelectorView;
    m_personBoxFontSelectorView->setObjectName(QStringLiteral("personBoxFontSelectorView"));
    m_personBoxFontSelectorView->setDefaultFontForReset(
        BRDrawing_FontsHelper::defaultPlattformFontOfSize(10));
    bindFontSelector(m_personBoxFontSelectorView, name(K::PersonBoxKind));
    form->addRow(text("_DiagramStyleOptions_Font"), m_personBoxFontSelectorView);

    m_personBoxColoringPopupButton = new QComboBox;
    m_personBoxColoringPopupButton->setObjectName(QStringLiteral("personBoxColoringPopupButton"));
    bindPopUp(m_personBoxColoringPopupButton, diagramPersonBoxColoringMenu(), name(K::PersonBoxKind),
        name(K::ColoringSetting));
    form->addRow(text("_DiagramStyleOptions_Coloring"), m_personBoxColoringPopupButton);

    m_personBoxShadowPopupButton = new QComboBox;
    m_personBoxShadowPopupButton->setObjectName(QStringLiteral("personBoxShadowPopupButton"));
    bindPopUp(m_personBoxShadowPopupButton, diagramPersonBoxShadowMenu(), name(K::PersonBoxKind),
        name(K::ShadowSetting));
    form->addRow(text("_DiagramStyleOptions_Shadow"), m_personBoxShadowPopupButton);
    finishSection(section);
    return section;
}

QWidget *DiagramStyleOptionsPresenter::makeShapeLineSection()
{
    QFormLayout *form = nullptr;
    QWidget *section = newSection(text("_DiagramStyleOptions_LineTitle"), &form);
    section->setObjectName(QStringLiteral("shapeLineDiagramObjectConfigigurationView"));
    m_lineStylesPopupButton = new QComboBox;
    m_lineStylesPopupButton->setObjectName(QStringLiteral("lineStylesPopupButton"));
    auto *menu = new QMenu;
    // The style number travels as the action's data. bindPopUp() matches and stores these numbers,
    // so the order and the titles of the menu have no influence on what is saved.
    for (int style : DiagramShapeLineObject::allStyleEnumsAsNumbers())
        menu->addAction(DiagramShapeLineObject::localizedTitleOfStyle(style))->setData(style);
    bindPopUp(m_lineStylesPopupButton, menu, name(K::ShapeLineKind), name(K::StyleSetting));
    form->addRow(text("_DiagramStyleOptions_LineStyle"), m_lineStylesPopupButton);
    finishSection(section);
    return section;
}

QWidget *DiagramStyleOptionsPresenter::makeFanPersonSection()
{
    QFormLayout *form = nullptr;
    QWidget *section = newSection(text("_DiagramStyleOptions_FanPersonTitle"), &form);
    section->setObjectName(QStringLiteral("fanDiagramPersonObjectConfigigurationView"));
    m_fanBackgroundModesImageBrowserView =
        makeGallery(QStringLiteral("fanDiagramBackgroundModesImageBrowserView"));
    // Overrides the two-row height from makeGallery().
    m_fanBackgroundModesImageBrowserView->setFixedHeight(92);
    static_cast<QVBoxLayout *>(section->layout())->insertWidget(1, m_fanBackgroundModesImageBrowserView);
    reloadGallery(m_fanBackgroundModesImageBrowserView);
    selectStoredValueInGallery(m_fanBackgroundModesImageBrowserView);

    m_fanFontSelectorView = new FontSelectorView;
    m_fanFontSelectorView->setObjectName(QStringLiteral("fanDiagramPersonObjectFontSelectorView"));
    m_fanFontSelectorView->setDefaultFontForReset(BRDrawing_FontsHelper::defaultPlattformFontOfSize(10));
    bindFontSelector(m_fanFontSelectorView, name(K::FanPersonKind));
    form->addRow(text("_DiagramStyleOptions_Font"), m_fanFontSelectorView);

    m_fanColoringPopupButton = new QComboBox;
    m_fanColoringPopupButton->setObjectName(QStringLiteral("fanDiagramPersonObjectColoringPopupButton"));
    bindPopUp(m_fanColoringPopupButton, fanDiagramPersonObjectColoringMenu(), name(K::FanPersonKind),
        name(K::ColoringSetting));
    form->addRow(text("_DiagramStyleOptions_Coloring"), m_fanColoringPopupButton);
    finishSection(section);
    return section;
}

QWidget *DiagramStyleOptionsPresenter::makeTimelinePersonSection()
{
    QFormLayout *form = nullptr;
    QWidget *section = newSection(text("_DiagramStyleOptions_TimelinePersonTitle"), &form);
    section->setObjectName(QStringLiteral("timelineDiagramPersonObjectConfigigurationView"));
    m_timelineFontSelectorView = new FontSelectorView;
    m_timelineFontSelectorView->setObjectName(QStringLiteral("timelineDiagramPersonObjectFontSelectorView"));
    m_timelineFontSelectorView->setDefaultFontForReset(BRDrawing_FontsHelper::defaultPlattformFontOfSize(9));
    // The font is the one setting offered for this kind, so the section needs neither gallery nor
    // pop-up.
    bindFontSelector(m_timelineFontSelectorView, name(K::TimelinePersonKind));
    form->addRow(text("_DiagramStyleOptions_Font"), m_timelineFontSelectorView);
    finishSection(section);
    return section;
}

int DiagramStyleOptionsPresenter::numberOfItemsInImageBrowser(const QListWidget *browser) const
{
    // The test for null matters: a gallery whose section was not made is a null member, and a null
    // browser would otherwise match it and report items.
    if (browser && browser == m_personBoxStylesImageBrowserView)
        return int(DiagramPersonBoxObject::allStyleEnumsAsNumbers().size());
    if (browser && browser == m_fanBackgroundModesImageBrowserView)
        return int(FanDiagramPersonObject::allBackgroundModeEnumsAsNumbers().size());
    return 0;
}

// Draws the preview anew on each call, so callers that show it repeatedly should keep the image,
// as reloadGallery() does with the pixmap cache. An index outside the style list gives no item.
std::optional<DiagramStyleOptionsPresenterDiagramPersonBoxObjectImageBrowserPreviewItem>
DiagramStyleOptionsPresenter::personBoxItemAtIndex(int index) const
{
    const QList<int> styles = DiagramPersonBoxObject::allStyleEnumsAsNumbers();
    if (index < 0 || index >= styles.size())
        return std::nullopt;
    DiagramStyleOptionsPresenterDiagramPersonBoxObjectImageBrowserPreviewItem item;
    item.style = styles.at(index);
    item.image = DiagramPersonBoxObject::platformPreviewImageOfStyle(item.style, previewScale);
    item.title = DiagramPersonBoxObject::localizedTitleOfStyle(item.style);
    return item;
}

std::optional<DiagramStyleOptionsPresenterDiagramFanDiagramObjectImageBrowserPreviewItem>
DiagramStyleOptionsPresenter::fanItemAtIndex(int index) const
{
    const QList<int> modes = FanDiagramPersonObject::allBackgroundModeEnumsAsNumbers();
    // The range is checked before anything is drawn; an index outside the mode list gives no item.
    if (index < 0 || index >= modes.size())
        return std::nullopt;
    DiagramStyleOptionsPresenterDiagramFanDiagramObjectImageBrowserPreviewItem item;
    item.backgroundMode = modes.at(index);
    item.image =
        FanDiagramPersonObject::platformPreviewImageOfBackgroundMode(item.backgroundMode, previewScale);
    item.title = FanDiagramPersonObject::localizedTitleOfBackgroundMode(item.backgroundMode);
    return item;
}

// Turns a click in a gallery into a changed setting. The browser decides the kind, the setting and
// the list of values; the selected row then picks the value, and storing it sets off the
// write-back. A browser that is neither gallery is ignored.
void DiagramStyleOptionsPresenter::imageBrowserSelectionDidChange(QListWidget *browser)
{
    QString kind;
    QString key;
    QList<int> values;
    if (browser && browser == m_personBoxStylesImageBrowserView) {
        kind = name(K::PersonBoxKind);
        key = name(K::StyleSetting);
        values = DiagramPersonBoxObject::allStyleEnumsAsNumbers();
    } else if (browser && browser == m_fanBackgroundModesImageBrowserView) {
        kind = name(K::FanPersonKind);
        key = name(K::BackgroundModeSetting);
        values = FanDiagramPersonObject::allBackgroundModeEnumsAsNumbers();
    } else {
        return;
    }
    const QModelIndexList selected = browser->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        // A gallery always shows its choice: clicking beside the pictures keeps the stored one.
        selectStoredValueInGallery(browser);
        return;
    }
    // Single selection leaves at most one index, and items cannot be moved, so the row still
    // matches the position in values.
    const int row = selected.first().row();
    if (row < 0 || row >= values.size())
        return;
    const int value = values.at(row);
    // Selecting the value that is already stored stops here, so the chart is not built again for
    // nothing.
    if (value != m_configurationsController->settingOfKind(kind, key).toInt())
        m_configurationsController->setSettingOfKind(value, kind, key);
}

// Runs after each stored setting, and does nothing once the generator or the options controller is
// gone.
void DiagramStyleOptionsPresenter::writeConfigurationsBack()
{
    BaseDiagramGenerator *generator = this->generator();
    BaseOptionsController *controller = optionsController();
    if (!generator || !controller || m_writingBack)
        return;
    // Marks the write as under way. Should handing over the dictionary lead to another
    // settingDidChange, the nested call returns at the test above instead of starting a second
    // round.
    m_writingBack = true;
    // One copy serves both receivers, so generator and options controller get identical settings.
    const QVariantMap configurations = m_configurationsController->content();
    generator->setDiagramObjectConfigurationDictionaries(configurations);
    // The owner saves the whole dictionary and builds the chart again, once.
    controller->setValueForKey(configurations, name(K::ConfigurationDictionariesOption));
    m_writingBack = false;
}

// Acts for fractal ancestor charts alone; other generators leave the connection unset and
// m_observedObject null.
void DiagramStyleOptionsPresenter::initGeneratorSpecificActions()
{
    auto *fractal = qobject_cast<FractalAncestorDiagramGenerator *>(generator());
    if (!fractal || !optionsController())
        return;
    m_observedObject = fractal;
    // The connection is remembered so that teardown can remove exactly this one and leave others
    // to the options controller alone.
    m_alignModeConnection = connect(optionsController(), &BaseOptionsController::optionValueDidChange, this,
        [this](const QString &key) { handleGeneratorSpecificFunctionForChangedKey(key); });
    // Applied once now, since the signal comes only with a later change.
    updateControlsForChangedAlignModeInFractalAncestorDiagram();
}

void DiagramStyleOptionsPresenter::teardownGeneratorSpecificActions()
{
    // Empty when the chart is no fractal one, so teardown may run without a matching init.
    if (m_alignModeConnection)
        disconnect(m_alignModeConnection);
    // With this null, the key handler turns down any further call.
    m_observedObject = nullptr;
}

void DiagramStyleOptionsPresenter::updateControlsForChangedAlignModeInFractalAncestorDiagram()
{
    // Fractal figures draw their own connections: no mode offers a line style.
    if (m_lineStylesPopupButton)
        m_lineStylesPopupButton->setEnabled(false);
}

// Answers whether the key was dealt with: true for the align mode of an observed fractal chart,
// false for other keys or without one. The connection made at loading does not use the answer.
bool DiagramStyleOptionsPresenter::handleGeneratorSpecificFunctionForChangedKey(const QString &key)
{
    if (key != QLatin1String(FractalAncestorDiagramGeneratorKeys::AlignModeOption) || !m_observedObject)
        return false;
    updateControlsForChangedAlignModeInFractalAncestorDiagram();
    return true;
}
