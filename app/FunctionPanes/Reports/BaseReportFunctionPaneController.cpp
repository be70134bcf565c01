/*
 * Keeps a report on screen in step with the pane's settings. A control stores its value under a
 * key; the change notice looks up in one table how much that key requires, and rebuildElements()
 * then has the generator make new elements, updates the renderer behind the pages, or does both.
 * The controls come from interface files loaded once, after the pane has been added, and loading
 * them also decodes the stored emblem and watermark images that rebuilds use. The page layout
 * comes from the window's document, and teardown() undoes the observing, the delegates and the
 * widgets made here.
 */
#include "app/FunctionPanes/Reports/BaseReportFunctionPaneController.h"

#include "app/FunctionPanes/Reports/ReportElementObjectEditorOpener.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarSpacer.h"
#include "app/Controls/ColorWell.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/MainWindow/OptionsPresenter.h"
#include "app/MainWindow/PaneLanguageControls.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/Widgets/NibCache.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPixmap>

#include <cmath>

namespace {
namespace K = ReportPaneKeys;
using Rebuild = BaseReportFunctionPaneController::Rebuild;

const char *const textTable = "BaseReportAndDiagramPanes";

QString text(const char *key)
{
    return L(textTable, key);
}

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Sliders work in hundredths of the value they set.
constexpr int sliderSteps = 100;

// Shows a preview only: the image is fitted into 64 by 64 with its proportions kept, so one of 200
// by 100 is shown as 64 by 32. The caller keeps the full-size image. A null image empties the
// label, and a missing label is ignored.
void showImage(QLabel *view, const QImage &image)
{
    if (!view)
        return;
    if (image.isNull()) {
        view->setPixmap(QPixmap());
        return;
    }
    view->setPixmap(QPixmap::fromImage(image.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Copies of one menu: "None" carrying nothing, then the ornaments; the stored identifier is chosen,
// and "None" when no ornament has it.
void fillOrnamentPopup(QComboBox *popup, const QString &chosen)
{
    if (!popup)
        return;
    const QSignalBlocker blocker(popup);
    popup->clear();
    // The first item carries an invalid QVariant. The code that enables the ornament opacity
    // sliders relies on this: currentData().isValid() tells an ornament from "None".
    popup->addItem(L("CoreCommon", "_Common_None"), QVariant());
    for (const QVariantMap &ornament : ReportPageBackgroundRenderer::allAvailableOrnaments())
        popup->addItem(ornament.value(QLatin1String(ReportPageBackgroundKeys::OrnamentNameKey)).toString(),
            ornament.value(QLatin1String(ReportPageBackgroundKeys::OrnamentIdentifierKey)));
    const int index = chosen.isEmpty() ? -1 : popup->findData(chosen);
    popup->setCurrentIndex(index < 0 ? 0 : index);
}

// Fills a menu whose items carry integer codes. Signals are blocked while the items change, so
// filling is not taken for a choice. A code that is not in the list gives index -1 and leaves the
// menu without a selection, unlike the ornament menus, which fall back to their first item.
void fillCodePopup(QComboBox *popup, const QList<QPair<int, QString>> &codes, int chosen)
{
    if (!popup)
        return;
    const QSignalBlocker blocker(popup);
    popup->clear();
    for (const auto &[code, title] : codes)
        popup->addItem(title, code);
    popup->setCurrentIndex(popup->findData(chosen));
}

void setSlider(QSlider *slider, double value)
{
    if (!slider)
        return;
    const QSignalBlocker blocker(slider);
    // Rounded and not cut off, because a product can fall just below the whole number: 0.29 * 100
    // is 28.999999999999996 as a double, which int() alone would turn into 28. The blocked signals
    // keep a value that is being shown from being stored again.
    slider->setValue(int(std::lround(value * sliderSteps)));
}

// The inverse of setSlider(): position 25 gives 0.25. Without a slider the result is 0, which the
// callers would store, so they are connected only to sliders that exist.
double sliderValue(const QSlider *slider)
{
    return slider ? double(slider->value()) / sliderSteps : 0;
}
} // namespace

// The one table of the pane's own settings: key, default, and what must be made again when the
// value changes. A new setting needs a row here, or it has no default from this table and causes a
// full rebuild. The defaults are functions, so they are worked out when asked for; the default
// localization is therefore the one in force at that moment and not the one at the first call.
const QList<BaseReportFunctionPaneController::OptionKey> &BaseReportFunctionPaneController::optionKeys()
{
    static const QList<OptionKey> keys = {
        {K::ZoomKey, [] { return QVariant(100); }, Rebuild::Nothing},
        {K::StyleIdentifierKey,
            [] { return QVariant(QString::fromLatin1(BaseReportGeneratorLightStyle::styleIdentifier)); },
            Rebuild::ElementsAndBackground},
        {K::StyleFontScalingKey, [] { return QVariant(1.0); }, Rebuild::ElementsAndBackground},
        {K::StyleLeftEmblemImageDataKey, [] { return QVariant(); }, Rebuild::ElementsAndBackground},
        {K::StyleRightEmblemImageDataKey, [] { return QVariant(); }, Rebuild::ElementsAndBackground},
        {K::LocalizationIdentifierKey,
            [] { return QVariant(LocalizationManager::defaultLocalizationIdentifier()); },
            Rebuild::ElementsAndBackground},
        {K::LanguageShouldReformatDatesKey, [] { return QVariant(false); }, Rebuild::ElementsAndBackground},
        {K::IncludeCitationsKey, [] { return QVariant(true); }, Rebuild::ElementsAndBackground},
        {K::PaginationUseSeparatePagesKey, [] { return QVariant(false); }, Rebuild::BackgroundOnly},
        {K::PageNumberEnabledKey, [] { return QVariant(false); }, Rebuild::ElementsAndBackground},
        {K::PageNumberAlignmentKey,
            [] { return QVariant(int(ReportPageBackgroundRenderer::PageNumberCentered)); },
            Rebuild::ElementsAndBackground},
        {K::PageNumberOpacityKey, [] { return QVariant(0.5f); }, Rebuild::ElementsAndBackground},
        {K::BorderKey, [] { return QVariant(int(ReportPageBackgroundRenderer::NoBorder)); },
            Rebuild::BackgroundOnly},
        {K::BorderColorKey,
            [] {
                // Colours are stored as strings; applyPageBackground() and the colour well turn
                // them back with plattformColorFromString().
                return QVariant(BRDrawing_ColorsHelper::stringFromPlattformColor(
                    QColor::fromRgbF(0.35f, 0.35f, 0.35f, 1.0f)));
            },
            Rebuild::BackgroundOnly},
        {K::TopOrnamentIdentifierKey, [] { return QVariant(); }, Rebuild::BackgroundOnly},
        {K::BottomOrnamentIdentifierKey, [] { return QVariant(); }, Rebuild::BackgroundOnly},
        {K::TopOrnamentOpacityKey, [] { return QVariant(0.5f); }, Rebuild::BackgroundOnly},
        {K::BottomOrnamentOpacityKey, [] { return QVariant(0.5f); }, Rebuild::BackgroundOnly},
        {K::WatermarkDataKey, [] { return QVariant(); }, Rebuild::BackgroundOnly},
        {K::WatermarkOpacityKey, [] { return QVariant(0.25f); }, Rebuild::ElementsAndBackground},
        {K::WatermarkSizeKey, [] { return QVariant(0.5f); }, Rebuild::ElementsAndBackground},
        {K::WatermarkPositionKey,
            [] { return QVariant(ReportPageBackgroundRenderer::centeredWatermarkPosition); },
            Rebuild::ElementsAndBackground},
    };
    return keys;
}

// Finds how much a changed key requires. A name outside the table, such as an option of a concrete
// report, gets the full rebuild, because nothing here tells whether it affects the elements.
BaseReportFunctionPaneController::Rebuild BaseReportFunctionPaneController::rebuildForKey(const QString &name)
{
    for (const OptionKey &option : optionKeys()) {
        if (name == QLatin1String(option.key))
            return option.rebuild;
    }
    return Rebuild::ElementsAndBackground;
}

const QList<int> &BaseReportFunctionPaneController::zoomSteps()
{
    return ZoomPopUpButton::zoomSteps();
}

BaseReportFunctionPaneController::BaseReportFunctionPaneController(const FunctionPaneDescription &description)
    : BaseOptionsFunctionPaneController(description)
{
    // The interface files are loaded once the pane has been added: they read the pane's settings,
    // whose names come from the concrete pane, which does not exist yet while this runs.
    observePrintInfo(true);
}

BaseReportFunctionPaneController::~BaseReportFunctionPaneController()
{
    // Within a destructor the call reaches this class's teardown(), not an override in a derived
    // class, whose part is already gone. Derived classes have to release their own things
    // themselves. The pane may have been torn down before, so teardown() has to bear a second run.
    teardown();
}

void BaseReportFunctionPaneController::observePrintInfo(bool observe)
{
    // The flag makes repeated calls harmless: the observer is added once, and the second
    // teardown() removes nothing. The callback captures this, so the observing must end before the
    // pane is gone.
    if (observe == m_observesPrintInfo)
        return;
    m_observesPrintInfo = observe;
    const QString name = key(WindowDocumentKeys::PrintInfoChanged);
    if (observe)
        NotificationCenter::defaultCenter()->addObserver(
            this, name, [this](const Notification &) { printInfoChanged(); });
    else
        NotificationCenter::defaultCenter()->removeObserver(this, name);
}

// MARK: generator and rebuild

BaseReportGenerator *BaseReportFunctionPaneController::reportGenerator() const
{
    // Made on first use and then kept until teardown(), so later rebuilds configure the same
    // generator again. While reportGeneratorClass() gives nothing the result is null, and the next
    // call asks again; callers have to test for null.
    if (!m_reportGenerator) {
        if (std::unique_ptr<ReportGeneratorClass> generatorClass = reportGeneratorClass())
            m_reportGenerator.reset(generatorClass->createGenerator(managedObjectContext()));
    }
    return m_reportGenerator.get();
}

QObject *BaseReportFunctionPaneController::optionsObject() const
{
    return reportGenerator();
}

// The step in which a rebuild brings the generator up to date with the options. Subclasses extend
// it by calling this version first and then adding their subject, and they pass on the null it
// returns when there is no generator.
BaseReportGenerator *BaseReportFunctionPaneController::configuredReportGenerator()
{
    BaseReportGenerator *generator = reportGenerator();
    if (generator)
        generator->configureWithOptionsController(optionsController());
    return generator;
}

float BaseReportFunctionPaneController::floatValue(const char *name) const
{
    return valueForKey(key(name)).toFloat();
}

// Elements are made before the background is updated, because the background takes its
// localization manager from the generator that has just been set up. With elements false the
// generator stays null and the elements on screen remain as they are. The bottom bar's buttons are
// updated in either case, even when no generator or view exists.
void BaseReportFunctionPaneController::rebuildElements(bool elements, bool pageBackgroundRendererProperties)
{
    reportWillRebuild();
    ReportView *view = reportView();
    BaseReportGenerator *generator = nullptr;
    if (elements) {
        generator = configuredReportGenerator();
        if (generator) {
            ++m_elementRebuildCount;
            // Style, language, date format, citations and emblems all have to be set before
            // generateReportElementsWithError(), which makes the elements from them. The style
            // object is new for each rebuild, so the font scaling is applied to it each time.
            std::shared_ptr<BaseReportGeneratorBaseStyle> style =
                BaseReportGeneratorBaseStyle::newStyleWithIdentifier(
                    valueForKey(key(K::StyleIdentifierKey)).toString());
            style->setFontScaling(valueForKey(key(K::StyleFontScalingKey)).toDouble());
            generator->setStyle(style);
            generator->setLocalizationIdentifier(valueForKey(key(K::LocalizationIdentifierKey)).toString());
            generator->setShouldReformatAllDatesToLocalized(
                valueForKey(key(K::LanguageShouldReformatDatesKey)).toBool());
            generator->setIncludeCitations(valueForKey(key(K::IncludeCitationsKey)).toBool());
            // These are the decoded images held by the pane, not the stored data.
            // fillStyleControls() reads them from the settings and the take and remove methods
            // change them; a rebuild that runs before they are filled has no emblems.
            generator->setTitleFirstImage(m_styleLeftEmblemImage);
            generator->setTitleSecondImage(m_styleRightEmblemImage);
            Message error;
            const ReportElementList made = generator->generateReportElementsWithError(&error);
            if (view) {
                view->setMaximumReportViewPageWidthForContinousPage(
                    maximumReportViewPageWidthForContinousPage());
                // Handed over after each generation, whatever its outcome, so the message of an
                // earlier failed run is replaced.
                view->setErrorToDisplay(error);
                view->setReportElementsToDisplay(made, generator->style());
            }
        }
    }
    if (pageBackgroundRendererProperties) {
        ++m_backgroundRebuildCount;
        // Matters for a renderer that already exists: after a change of language it would
        // otherwise keep the earlier localization manager. On the first rebuild there may be no
        // renderer yet; applyPageBackground() then makes one and gives it the manager itself.
        if (view && generator) {
            if (std::shared_ptr<ReportPageBackgroundRenderer> renderer =
                    view->reportController()->pageBackgroundRenderer())
                renderer->setLocalizationManager(generator->localizationManager());
        }
        applyPageBackground(generator != nullptr);
    }
    updateBottomBarButtons();
}

// Copies all background settings to the view's renderer on each call, so callers need not say
// which one changed. The renderer is made the first time and reused afterwards. It is held by a
// shared pointer, and a view made by objectForPrinting() uses the same one.
void BaseReportFunctionPaneController::applyPageBackground(bool)
{
    ReportView *view = reportView();
    if (!view)
        return;
    ReportController *controller = view->reportController();
    std::shared_ptr<ReportPageBackgroundRenderer> renderer = controller->pageBackgroundRenderer();
    if (!renderer) {
        renderer = std::make_shared<ReportPageBackgroundRenderer>();
        if (BaseReportGenerator *generator = reportGenerator())
            renderer->setLocalizationManager(generator->localizationManager());
        controller->setPageBackgroundRenderer(renderer);
    }
    renderer->setPageBorder(valueForKey(key(K::BorderKey)).toInt());
    renderer->setPageBorderColor(
        BRDrawing_ColorsHelper::plattformColorFromString(valueForKey(key(K::BorderColorKey)).toString()));
    renderer->setTopOrnamentIdentifier(valueForKey(key(K::TopOrnamentIdentifierKey)).toString());
    renderer->setBottomOrnamentIdentifier(valueForKey(key(K::BottomOrnamentIdentifierKey)).toString());
    renderer->setTopOrnamentOpacity(floatValue(K::TopOrnamentOpacityKey));
    renderer->setBottomOrnamentOpacity(floatValue(K::BottomOrnamentOpacityKey));
    renderer->setWatermarkOpacity(floatValue(K::WatermarkOpacityKey));
    renderer->setWatermarkSize(floatValue(K::WatermarkSizeKey));
    renderer->setWatermarkPositon(valueForKey(key(K::WatermarkPositionKey)).toInt());
    // Taken from the decoded image the pane holds, so that image must be up to date before the
    // setting that starts a rebuild is stored.
    renderer->setWatermarkImage(m_pageBackgroundWatermark);
    renderer->setShowPageNumber(valueForKey(key(K::PageNumberEnabledKey)).toBool());
    renderer->setPageNumberOpacity(floatValue(K::PageNumberOpacityKey));
    renderer->setPageNumberAlignment(valueForKey(key(K::PageNumberAlignmentKey)).toInt());
    // Relayouts (and so redraws) the view.
    view->setShowSeperatePagesAccordingToPrintInfo(
        valueForKey(key(K::PaginationUseSeparatePagesKey)).toBool());
}

void BaseReportFunctionPaneController::optionsDidChangeForOptionsController(BaseOptionsController *)
{
    startRebuild();
}

QVariant BaseReportFunctionPaneController::defaultValueForKey(const QString &name) const
{
    // Looks in order in the table, at the event selection, at the generator's properties and
    // finally in the base class. The first match wins, so a key in the table hides a generator
    // property of the same name.
    for (const OptionKey &option : optionKeys()) {
        if (name == QLatin1String(option.key))
            return option.defaultValue();
    }
    // Events never chosen are all shown: every type of the database, so the selector says so.
    if (name == QLatin1String(ReportGeneratorKeys::EnabledEventIdentifiersOption)) {
        // Without a database the list is empty. It is collected on each call, so event types added
        // meanwhile are included.
        QStringList identifiers;
        if (ManagedObjectContext *context = managedObjectContext())
            for (ConclusionType *type :
                context->objectsOfEntityAs<ConclusionType>(QStringLiteral("ConclusionType")))
                identifiers << type->identifier();
        return identifiers;
    }
    // An option never set shows what the report uses: the generator's own value.
    if (BaseReportGenerator *generator = reportGenerator()) {
        // Qt finds properties by a char name, hence the conversion. The index is tested first
        // because property() gives an invalid QVariant for an unknown name, and that would keep
        // the base class from being asked.
        const QByteArray property = name.toLatin1();
        if (generator->metaObject()->indexOfProperty(property.constData()) >= 0)
            return generator->property(property.constData());
    }
    return BaseOptionsFunctionPaneController::defaultValueForKey(name);
}

// Turns a stored setting into work, after the base class has handled the change. Zoom needs
// nothing here, a border renews only the background, and a style makes the elements again and then
// the background. Code that stores a setting must have its related state, such as a decoded image,
// ready beforehand.
void BaseReportFunctionPaneController::preferenceValueForKeyHasBeenChanged(const QString &name)
{
    BaseOptionsFunctionPaneController::preferenceValueForKeyHasBeenChanged(name);
    switch (rebuildForKey(name)) {
    case Rebuild::Nothing:
        break;
    case Rebuild::BackgroundOnly:
        rebuildElements(false, true);
        break;
    case Rebuild::ElementsAndBackground:
        rebuildElements(true, true);
        break;
    }
}

// MARK: the pane on screen

std::optional<QPageLayout> BaseReportFunctionPaneController::documentPrintInfo() const
{
    // Gives no layout while the pane has no container or the container has no document; the view
    // is then told so through the empty optional.
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    if (!document)
        return std::nullopt;
    return document->printPageLayout();
}

void BaseReportFunctionPaneController::printInfoChanged()
{
    if (ReportView *view = reportView())
        view->setPrintInfo(documentPrintInfo());
}

void BaseReportFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseOptionsFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    // Comes before the test for a view, so the controls and the stored images are loaded even when
    // there is no report view yet.
    loadOptionInterfaces();
    ReportView *view = reportView();
    if (!view)
        return;
    // Without these two delegates, clicks on report elements and scrolling would not reach this
    // pane. teardown() clears both again.
    view->reportController()->setReportControllerDelegate(this);
    view->setPrintInfo(documentPrintInfo());
    view->setShowSeperatePagesAccordingToPrintInfo(
        valueForKey(key(K::PaginationUseSeparatePagesKey)).toBool());
    view->setReportViewDelegate(this);
    zoomChanged();
    const QVariant last =
        functionPaneDescription().localFunctionPaneAttribute(key(K::LastVisibleReportViewRectKey));
    // The stored place can be shown only once the report has been laid out, so scrolling is left
    // to the next relayout. A missing or null rectangle means there is no place to return to, and
    // the view stays where it is.
    if (last.canConvert<QRect>() && !last.toRect().isNull())
        view->scrollRectToVisibleAfterNextRelayout(last.toRect());
}

void BaseReportFunctionPaneController::reportViewDidScroll(ReportView *view)
{
    // Remembered in the pane's description, from which
    // pathPaneContainerControllerDidFinishAddingPane() reads it to return to the same place.
    if (view)
        functionPaneDescription().setLocalFunctionPaneAttribute(
            key(K::LastVisibleReportViewRectKey), view->visibleRect());
}

void BaseReportFunctionPaneController::reportControllerDidClickOnElementWithAttribute(
    ReportController *, const QString &attribute, const QVariant &value)
{
    ReportElementObjectEditorOpener::openEditorForClickedAttribute(
        attribute, value, managedObjectContext(), contentView(), pathPaneContainerController());
}

QObject *BaseReportFunctionPaneController::objectForPrinting()
{
    // Builds a separate view, so that laying it out for paper does not disturb the one on screen.
    // It shares the background renderer and takes over the shown elements and style without
    // generating the report again. With no view on screen the result has no elements. The new view
    // gets no parent and no pointer to it is kept here, so the caller has to take charge of it.
    ReportView *shown = reportView();
    auto *view = new ReportView(documentPrintInfo());
    if (shown) {
        view->reportController()->setPageBackgroundRenderer(
            shown->reportController()->pageBackgroundRenderer());
        // Outside a scroll area nothing is laid out yet: the print lays the copies out on its pages.
        view->setReportElementsToDisplay(shown->reportElementList(), shown->reportStyle());
    }
    view->setUseDelayedUpdate(false);
    ViewForPrintingProtocol::markAsMadeForPrinting(view);
    return view;
}

// MARK: bottom bar

void BaseReportFunctionPaneController::populateBottomButtonBar(ButtonBar *bar)
{
    // Can run more than once: buttons and spacers that already exist are added again instead of
    // being made anew, and the zoom button's signal is connected only when it is made.
    BaseOptionsFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    // Makes a button only if the pointer is still null, and returns it in either case. The action
    // is a member function pointer, called with the clicked button as sender, which then serves as
    // the popover's anchor.
    auto button = [this](ButtonBarButton *&made, const char *name, const char *image, const char *label,
                      void (BaseReportFunctionPaneController::*action)(QWidget *)) {
        if (!made) {
            made = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(key(image)), text(label), QString(),
                this, [this, action](QWidget *sender) { (this->*action)(sender); });
            made->setObjectName(key(name));
        }
        return made;
    };
    addCommandButtons(bar);
    if (!m_centreSpacer)
        m_centreSpacer = new ButtonBarSpacer(24);
    bar->addView(m_centreSpacer, false, ButtonBar::PositionCenter);
    // The helper writes through a reference to a plain pointer, so the members are copied to
    // locals first and written back after the four calls. Without the writing back, the next run
    // would make second buttons.
    ButtonBarButton *style = m_styleButton;
    ButtonBarButton *language = m_languageButton;
    ButtonBarButton *pagination = m_paginationButton;
    ButtonBarButton *background = m_pageBackgroundButton;
    bar->addView(button(style, "styleButton", "StyleButton", "_BaseReportFunctionPaneController_StyleButton",
                     &BaseReportFunctionPaneController::selectStyle),
        true, ButtonBar::PositionCenter);
    bar->addView(button(language, "languageButton", "LanguageButton",
                     "_BaseReportFunctionPaneController_LanguageButton",
                     &BaseReportFunctionPaneController::selectLanguage),
        true, ButtonBar::PositionCenter);
    bar->addView(button(pagination, "paginationButton", "PaginationButton",
                     "_BaseReportFunctionPaneController_PaginationButton",
                     &BaseReportFunctionPaneController::selectPagination),
        true, ButtonBar::PositionCenter);
    bar->addView(button(background, "pageBackgroundButton", "PageBackgroundButton",
                     "_BaseReportFunctionPaneController_PageBackgroundButton",
                     &BaseReportFunctionPaneController::selectPageBackground),
        true, ButtonBar::PositionCenter);
    m_styleButton = style;
    m_languageButton = language;
    m_paginationButton = pagination;
    m_pageBackgroundButton = background;
    if (!m_zoomPopupButton) {
        m_zoomPopupButton = new ZoomPopUpButton;
        connect(m_zoomPopupButton, &ZoomPopUpButton::percentChosen, this, [this](int percent) {
            // Storing the zoom starts no rebuild, as its row in optionKeys() says, so the view has
            // to be told by the explicit call.
            setValueForKey(percent, key(K::ZoomKey));
            zoomChanged();
        });
    }
    m_zoomPopupButton->setPercent(valueForKey(key(K::ZoomKey)).toInt());
    if (!m_leftSpacer)
        m_leftSpacer = new ButtonBarSpacer(10);
    bar->addView(m_leftSpacer, false, ButtonBar::PositionLeft);
    bar->addView(m_zoomPopupButton, false, ButtonBar::PositionLeft);
}

void BaseReportFunctionPaneController::zoomChanged()
{
    // The button's value, when it has one, takes precedence over the stored one. Zero or a
    // negative percentage counts as 100, so the view never gets a factor of 0 or less from here;
    // 150 becomes 1.5.
    int percent = valueForKey(key(K::ZoomKey)).toInt();
    if (m_zoomPopupButton && m_zoomPopupButton->currentData().isValid())
        percent = m_zoomPopupButton->currentData().toInt();
    if (percent <= 0)
        percent = 100;
    if (ReportView *view = reportView())
        view->setZoomFactor(float(percent) / 100.0f);
    // No regeneration: the zoom is the view's alone.
    if (valueForKey(key(K::ZoomKey)).toInt() != percent)
        setValueForKey(percent, key(K::ZoomKey));
}

// MARK: popovers

void BaseReportFunctionPaneController::prepareOptionPresenterForPresentation(OptionsPresenter *presenter)
{
    BaseOptionsFunctionPaneController::prepareOptionPresenterForPresentation(presenter);
    // The report's own options file names its texts by key, in the report panes' table.
    if (QWidget *view = presenter ? presenter->optionsView() : nullptr)
        ApplicationTexts::localizeInterfaceTexts(view, key(textTable));
}

void BaseReportFunctionPaneController::loadOptionInterfaces()
{
    // Runs once, however many callers ask for it. The fill methods connect signals, and a second
    // run would connect them twice, so that one click would act twice. The flag is set before the
    // work starts, so a call made while loading returns at once.
    if (m_interfacesLoaded)
        return;
    m_interfacesLoaded = true;
    for (const char *name :
        {K::StylesNibName, K::PaginationNibName, K::LanguageNibName, K::PageBackgroundNibName}) {
        // An interface that cannot be made is skipped and the others are still loaded. Its
        // controls then stay unbound, which is why the fill methods test each control before using
        // it.
        const std::shared_ptr<const Nib> nib = NibCache::nibNamed(key(name));
        QWidget *root = nib ? nib->instantiate(this, nullptr, Nib::DeferAwakeFromNib) : nullptr;
        if (!root)
            continue;
        ApplicationTexts::localizeInterfaceTexts(root, key(textTable));
        bindInterface(root);
        // Kept so that teardown() can delete the views.
        m_nibRoots << root;
    }
    // The order counts: the fill methods need the controls that bindInterface() has attached to
    // this pane, so they come after the loop.
    enableUIBindings();
    fillStyleControls();
    PaneLanguageControls::bind(this, m_languagePopupButton, m_languageShouldReformatDatesButton);
    fillPaginationControls();
    fillPageBackgroundControls();
}

void BaseReportFunctionPaneController::showPopover(QWidget *content, QWidget *sender, QWidget *fallbackAnchor)
{
    // Whatever floating widget is on top is closed first, even if there turns out to be no content
    // to show. The previous popover is then deleted before a new one is made, so the pane has at
    // most one. With neither a sender nor a fallback button the popover is made but not shown.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    loadOptionInterfaces();
    if (!content)
        return;
    delete m_popover;
    m_popover = new ExternalViewWidget(content, this, this);
    QWidget *anchor = sender ? sender : fallbackAnchor;
    if (anchor)
        m_popover->showAttachedToView(anchor, QSizeF(-1, -1), 1);
}

void BaseReportFunctionPaneController::selectStyle(QWidget *sender)
{
    // showPopover() loads the interfaces too, but its content argument is read before it runs.
    // Without this line the first click would pass a view that does not exist yet. The same holds
    // for the three methods that follow.
    loadOptionInterfaces();
    showPopover(m_styleContentView, sender, m_styleButton);
}

void BaseReportFunctionPaneController::selectLanguage(QWidget *sender)
{
    loadOptionInterfaces();
    showPopover(m_languageContentView, sender, m_languageButton);
}

void BaseReportFunctionPaneController::selectPagination(QWidget *sender)
{
    loadOptionInterfaces();
    showPopover(m_paginationContentView, sender, m_paginationButton);
}

void BaseReportFunctionPaneController::selectPageBackground(QWidget *sender)
{
    loadOptionInterfaces();
    showPopover(m_pageBackgroundContentView, sender, m_pageBackgroundButton);
}

// MARK: style

void BaseReportFunctionPaneController::fillStyleControls()
{
    // Shows the stored style settings and connects the controls. Each control gets its value
    // before it is connected or while its signals are blocked, since otherwise merely showing a
    // setting would store it and start a rebuild.
    if (m_stylePopupButton) {
        const QSignalBlocker blocker(m_stylePopupButton);
        m_stylePopupButton->clear();
        const QString chosen = valueForKey(key(K::StyleIdentifierKey)).toString();
        for (const BaseReportGeneratorBaseStyle::StyleClass *styleClass :
            BaseReportGeneratorBaseStyle::allAvailableStyleClasses())
            m_stylePopupButton->addItem(
                styleClass->displayName(), QString::fromLatin1(styleClass->identifier));
        m_stylePopupButton->setCurrentIndex(m_stylePopupButton->findData(chosen));
        // QComboBox emits activated only for a choice made by the user, so a later
        // setCurrentIndex() in code does not store anything.
        connect(m_stylePopupButton, &QComboBox::activated, this, [this] { stylePopupChanged(); });
    }
    if (m_useTextualStyleButton) {
        const std::unique_ptr<ReportGeneratorClass> generatorClass = reportGeneratorClass();
        const bool textual = generatorClass && generatorClass->supportsTextualStyle();
        const bool both = textual && generatorClass->supportsGraphicalStyle();
        const QSignalBlocker blocker(m_useTextualStyleButton);
        // The box can be changed only when the report supports both styles, and it then shows the
        // stored option. A report with only the textual style shows it ticked and disabled; one
        // with only the graphical style, or no generator class, shows it unticked and disabled.
        m_useTextualStyleButton->setEnabled(both);
        m_useTextualStyleButton->setChecked(both
                ? optionsController()->valueForKey(key(ReportGeneratorKeys::UseTextualStyleOption)).toBool()
                : textual);
        connect(
            m_useTextualStyleButton, &QCheckBox::clicked, this, [this] { useTextualStyleButtonClicked(); });
    }
    // Decoded even when the preview labels are missing, because rebuildElements() gives these
    // images to the generator.
    m_styleLeftEmblemImage = BRDrawing_ImagesHelper::platformImageFromDataFromPreferences(
        valueForKey(key(K::StyleLeftEmblemImageDataKey)).toByteArray());
    m_styleRightEmblemImage = BRDrawing_ImagesHelper::platformImageFromDataFromPreferences(
        valueForKey(key(K::StyleRightEmblemImageDataKey)).toByteArray());
    showImage(m_styleLeftEmblemImageView, m_styleLeftEmblemImage);
    showImage(m_styleRightEmblemImageView, m_styleRightEmblemImage);
    if (m_styleSelectLeftEmblemButton)
        connect(m_styleSelectLeftEmblemButton, &QPushButton::clicked, this, [this] { selectLeftEmblem(); });
    if (m_styleSelectRightEmblemButton)
        connect(m_styleSelectRightEmblemButton, &QPushButton::clicked, this, [this] { selectRightEmblem(); });
    if (m_styleRemoveLeftEmblemButton)
        connect(m_styleRemoveLeftEmblemButton, &QPushButton::clicked, this, [this] { removeLeftEmblem(); });
    if (m_styleRemoveRightEmblemButton)
        connect(m_styleRemoveRightEmblemButton, &QPushButton::clicked, this, [this] { removeRightEmblem(); });
    updateEmblemControls();
    if (m_styleFontScalingSlider) {
        setSlider(m_styleFontScalingSlider, valueForKey(key(K::StyleFontScalingKey)).toDouble());
        connect(
            m_styleFontScalingSlider, &QSlider::valueChanged, this, [this] { fontScalingSliderChanged(); });
    }
}

// An emblem can be removed only if there is one. The answer comes from the decoded images, so this
// has to run after each change to them.
void BaseReportFunctionPaneController::updateEmblemControls()
{
    if (m_styleRemoveLeftEmblemButton)
        m_styleRemoveLeftEmblemButton->setEnabled(!m_styleLeftEmblemImage.isNull());
    if (m_styleRemoveRightEmblemButton)
        m_styleRemoveRightEmblemButton->setEnabled(!m_styleRightEmblemImage.isNull());
}

void BaseReportFunctionPaneController::stylePopupChanged()
{
    if (m_stylePopupButton)
        setValueForKey(m_stylePopupButton->currentData(), key(K::StyleIdentifierKey));
}

void BaseReportFunctionPaneController::useTextualStyleButtonClicked()
{
    // Kept by the options controller and not among the pane's own keys, just as
    // fillStyleControls() reads it.
    if (m_useTextualStyleButton)
        optionsController()->setValueForKey(
            m_useTextualStyleButton->isChecked(), key(ReportGeneratorKeys::UseTextualStyleOption));
}

void BaseReportFunctionPaneController::chooseImageFile(const std::function<void(const QString &)> &take)
{
    // The dialog is opened without waiting: the method returns at once, and take is called later,
    // only if a file is selected. Cancelling calls nothing. The function is copied into the
    // connection because the caller's object may be gone by then, and this as context ends the
    // connection if the pane is destroyed first. The dialog deletes itself on closing.
    QWidget *parent = contentView() ? contentView()->window() : nullptr;
    auto *panel = new QFileDialog(parent);
    panel->setObjectName(QStringLiteral("chooseImagePanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(QStringLiteral("(*.png *.jpg *.jpeg *.gif)"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    connect(panel, &QFileDialog::fileSelected, this, [take](const QString &path) { take(path); });
    panel->open();
}

bool BaseReportFunctionPaneController::takeImageFromFile(
    const QString &path, QImage *image, const char *name, QLabel *view)
{
    // The reader's result decides, not the file's name. If no image can be read, the earlier
    // image, its preview and the stored setting all stay as they were and the caller gets false.
    QImageReader reader(path);
    const QImage loaded = reader.read();
    if (loaded.isNull())
        return false;
    // The image first: the rebuild the setting starts uses it.
    *image = loaded;
    showImage(view, loaded);
    setValueForKey(BRDrawing_ImagesHelper::dataForPreferencesFromPlatformImage(loaded), key(name));
    return true;
}

bool BaseReportFunctionPaneController::takeLeftEmblemFromFile(const QString &path)
{
    const bool taken = takeImageFromFile(
        path, &m_styleLeftEmblemImage, K::StyleLeftEmblemImageDataKey, m_styleLeftEmblemImageView);
    // Also correct after a failed read: the buttons follow the image the pane holds, which has not
    // changed then.
    updateEmblemControls();
    return taken;
}

bool BaseReportFunctionPaneController::takeRightEmblemFromFile(const QString &path)
{
    const bool taken = takeImageFromFile(
        path, &m_styleRightEmblemImage, K::StyleRightEmblemImageDataKey, m_styleRightEmblemImageView);
    updateEmblemControls();
    return taken;
}

void BaseReportFunctionPaneController::selectLeftEmblem()
{
    chooseImageFile([this](const QString &path) { takeLeftEmblemFromFile(path); });
}

void BaseReportFunctionPaneController::selectRightEmblem()
{
    chooseImageFile([this](const QString &path) { takeRightEmblemFromFile(path); });
}

void BaseReportFunctionPaneController::removeLeftEmblem()
{
    // The image is cleared before the setting is stored, because storing starts the rebuild and
    // that uses the image held here; in the other order the report would be made with the removed
    // emblem once more. The invalid QVariant is also the default for this key, meaning no emblem.
    m_styleLeftEmblemImage = QImage();
    showImage(m_styleLeftEmblemImageView, QImage());
    setValueForKey(QVariant(), key(K::StyleLeftEmblemImageDataKey));
    updateEmblemControls();
}

void BaseReportFunctionPaneController::removeRightEmblem()
{
    m_styleRightEmblemImage = QImage();
    showImage(m_styleRightEmblemImageView, QImage());
    setValueForKey(QVariant(), key(K::StyleRightEmblemImageDataKey));
    updateEmblemControls();
}

void BaseReportFunctionPaneController::fontScalingSliderChanged()
{
    // A slider at 120 stores 1.2. The key requires new elements, so each value the slider reports
    // while it is dragged makes the report again.
    setValueForKey(sliderValue(m_styleFontScalingSlider), key(K::StyleFontScalingKey));
}

// MARK: pagination

void BaseReportFunctionPaneController::fillPaginationControls()
{
    // A check box emits toggled for changes made by code as well, so the stored state is set with
    // signals blocked and before the connection is made.
    if (m_paginationUseSeparatePagesCheckBoxButton) {
        const QSignalBlocker blocker(m_paginationUseSeparatePagesCheckBoxButton);
        m_paginationUseSeparatePagesCheckBoxButton->setChecked(
            valueForKey(key(K::PaginationUseSeparatePagesKey)).toBool());
        connect(m_paginationUseSeparatePagesCheckBoxButton, &QCheckBox::toggled, this,
            [this] { paginationChanged(); });
    }
    if (m_paginationPageSetupButton)
        connect(m_paginationPageSetupButton, &QPushButton::clicked, this, [this] { openPageSetup(); });
    // With no menu this does nothing, so the test for a missing control is needed only for the
    // connection after it.
    fillCodePopup(m_paginationPageNumberAlignmentPopupButton,
        ReportPageBackgroundRenderer::availablePageNumberAlignments(),
        valueForKey(key(K::PageNumberAlignmentKey)).toInt());
    if (m_paginationPageNumberAlignmentPopupButton)
        connect(m_paginationPageNumberAlignmentPopupButton, &QComboBox::activated, this,
            [this] { pageNumberAlignmentChanged(); });
    setSlider(m_paginationPageNumberOpacitySlider, valueForKey(key(K::PageNumberOpacityKey)).toDouble());
    if (m_paginationPageNumberOpacitySlider)
        connect(m_paginationPageNumberOpacitySlider, &QSlider::valueChanged, this,
            [this] { pageNumberOpacityChanged(); });
    if (m_paginationPageNumberEnabledButton) {
        const QSignalBlocker blocker(m_paginationPageNumberEnabledButton);
        m_paginationPageNumberEnabledButton->setChecked(valueForKey(key(K::PageNumberEnabledKey)).toBool());
        connect(m_paginationPageNumberEnabledButton, &QCheckBox::toggled, this,
            [this] { pageNumberEnabledChanged(); });
    }
    // Alignment and opacity have an effect only while page numbers are shown, so both controls
    // start disabled otherwise; pageNumberEnabledChanged() keeps to the same rule afterwards.
    const bool enabled = valueForKey(key(K::PageNumberEnabledKey)).toBool();
    if (m_paginationPageNumberAlignmentPopupButton)
        m_paginationPageNumberAlignmentPopupButton->setEnabled(enabled);
    if (m_paginationPageNumberOpacitySlider)
        m_paginationPageNumberOpacitySlider->setEnabled(enabled);
}

void BaseReportFunctionPaneController::paginationChanged()
{
    if (m_paginationUseSeparatePagesCheckBoxButton)
        setValueForKey(
            m_paginationUseSeparatePagesCheckBoxButton->isChecked(), key(K::PaginationUseSeparatePagesKey));
}

void BaseReportFunctionPaneController::pageNumberEnabledChanged()
{
    if (!m_paginationPageNumberEnabledButton)
        return;
    // The dependent controls are switched first and the setting is stored last, so the controls
    // already agree with the box when the rebuild starts.
    const bool enabled = m_paginationPageNumberEnabledButton->isChecked();
    if (m_paginationPageNumberAlignmentPopupButton)
        m_paginationPageNumberAlignmentPopupButton->setEnabled(enabled);
    if (m_paginationPageNumberOpacitySlider)
        m_paginationPageNumberOpacitySlider->setEnabled(enabled);
    setValueForKey(enabled, key(K::PageNumberEnabledKey));
}

void BaseReportFunctionPaneController::pageNumberAlignmentChanged()
{
    if (m_paginationPageNumberAlignmentPopupButton)
        setValueForKey(
            m_paginationPageNumberAlignmentPopupButton->currentData(), key(K::PageNumberAlignmentKey));
}

void BaseReportFunctionPaneController::pageNumberOpacityChanged()
{
    // Stored as a float like the default in the table: position 50 gives 0.5.
    setValueForKey(float(sliderValue(m_paginationPageNumberOpacitySlider)), key(K::PageNumberOpacityKey));
}

void BaseReportFunctionPaneController::openPageSetup()
{
    // Nothing is set on the view here. It takes a new page layout in printInfoChanged(), which
    // runs on the document's notification. Without a container or document the button does
    // nothing.
    PathPaneContainerController *path = pathPaneContainerController();
    if (WindowDocument *document = path ? path->document() : nullptr)
        document->runPageLayout();
}

// MARK: page background

void BaseReportFunctionPaneController::fillPageBackgroundControls()
{
    // Shows the stored border, ornaments and watermark, and connects their controls. The menus
    // must be filled before the ornament sliders are enabled, because those go by what the menus
    // show.
    fillCodePopup(m_pageBackgroundBorderPopupButton, ReportPageBackgroundRenderer::availablePageBorders(),
        valueForKey(key(K::BorderKey)).toInt());
    if (m_pageBackgroundBorderPopupButton)
        connect(
            m_pageBackgroundBorderPopupButton, &QComboBox::activated, this, [this] { pageBorderChanged(); });
    if (m_pageBackgroundBorderColorWell) {
        m_pageBackgroundBorderColorWell->setColor(
            BRDrawing_ColorsHelper::plattformColorFromString(valueForKey(key(K::BorderColorKey)).toString()));
        // The colour can be chosen only with a border code other than 0; pageBorderChanged()
        // applies the same rule to a new choice.
        m_pageBackgroundBorderColorWell->setEnabled(valueForKey(key(K::BorderKey)).toInt() != 0);
        connect(m_pageBackgroundBorderColorWell, &ColorWell::colorChanged, this,
            [this] { pageBorderColorChanged(); });
    }
    const QString top = valueForKey(key(K::TopOrnamentIdentifierKey)).toString();
    const QString bottom = valueForKey(key(K::BottomOrnamentIdentifierKey)).toString();
    fillOrnamentPopup(m_pageBackgroundTopOrnamentPopupButton, top);
    fillOrnamentPopup(m_pageBackgroundBottomOrnamentPopupButton, bottom);
    if (m_pageBackgroundTopOrnamentPopupButton)
        connect(m_pageBackgroundTopOrnamentPopupButton, &QComboBox::activated, this,
            [this] { topOrnamentChanged(); });
    if (m_pageBackgroundBottomOrnamentPopupButton)
        connect(m_pageBackgroundBottomOrnamentPopupButton, &QComboBox::activated, this,
            [this] { bottomOrnamentChanged(); });
    // Set before the connections below, so showing the stored opacity does not store it again; 0.5
    // puts the slider at 50.
    setSlider(m_pageBackgroundTopOrnamentOpacitySlider, floatValue(K::TopOrnamentOpacityKey));
    setSlider(m_pageBackgroundBottomOrnamentOpacitySlider, floatValue(K::BottomOrnamentOpacityKey));
    if (m_pageBackgroundTopOrnamentOpacitySlider) {
        // As the menu shows it: a stored ornament that no longer exists shows None.
        m_pageBackgroundTopOrnamentOpacitySlider->setEnabled(m_pageBackgroundTopOrnamentPopupButton
            && m_pageBackgroundTopOrnamentPopupButton->currentData().isValid());
        connect(m_pageBackgroundTopOrnamentOpacitySlider, &QSlider::valueChanged, this,
            [this] { topOrnamentOpacityChanged(); });
    }
    if (m_pageBackgroundBottomOrnamentOpacitySlider) {
        m_pageBackgroundBottomOrnamentOpacitySlider->setEnabled(m_pageBackgroundBottomOrnamentPopupButton
            && m_pageBackgroundBottomOrnamentPopupButton->currentData().isValid());
        connect(m_pageBackgroundBottomOrnamentOpacitySlider, &QSlider::valueChanged, this,
            [this] { bottomOrnamentOpacityChanged(); });
    }
    // Fills the image that applyPageBackground() passes to the renderer, and must come before
    // updateWatermarkControls(), which goes by it.
    m_pageBackgroundWatermark = BRDrawing_ImagesHelper::platformImageFromDataFromPreferences(
        valueForKey(key(K::WatermarkDataKey)).toByteArray());
    showImage(m_pageBackgroundWatermarkImageView, m_pageBackgroundWatermark);
    if (m_pageBackgroundSelectWatermarkImage)
        connect(m_pageBackgroundSelectWatermarkImage, &QPushButton::clicked, this,
            [this] { selectWatermarkImage(); });
    if (m_pageBackgroundDeleteWatermarkImage)
        connect(m_pageBackgroundDeleteWatermarkImage, &QPushButton::clicked, this,
            [this] { deleteWatermarkImage(); });
    setSlider(m_pageBackgroundWatermarkOpacitySlider, floatValue(K::WatermarkOpacityKey));
    setSlider(m_pageBackgroundWatermarkSizeSlider, floatValue(K::WatermarkSizeKey));
    if (m_pageBackgroundWatermarkOpacitySlider)
        connect(m_pageBackgroundWatermarkOpacitySlider, &QSlider::valueChanged, this,
            [this] { watermarkImageOpacityChanged(); });
    if (m_pageBackgroundWatermarkSizeSlider)
        connect(m_pageBackgroundWatermarkSizeSlider, &QSlider::valueChanged, this,
            [this] { watermarkImageSizeChanged(); });
    fillCodePopup(m_pageBackgroundWatermarkPositionPopupButton,
        ReportPageBackgroundRenderer::availableWatermarkPositions(),
        valueForKey(key(K::WatermarkPositionKey)).toInt());
    if (m_pageBackgroundWatermarkPositionPopupButton)
        connect(m_pageBackgroundWatermarkPositionPopupButton, &QComboBox::activated, this,
            [this] { watermarkImagePositionChanged(); });
    updateWatermarkControls();
}

// Removing, opacity, size and position make sense only with a watermark, so they follow whether an
// image is held. The button for selecting one is left out on purpose of the list, as it has to
// work without an image. The casts give the different widget types the one type that the braced
// list needs.
void BaseReportFunctionPaneController::updateWatermarkControls()
{
    const bool present = !m_pageBackgroundWatermark.isNull();
    for (QWidget *control : {static_cast<QWidget *>(m_pageBackgroundDeleteWatermarkImage),
             static_cast<QWidget *>(m_pageBackgroundWatermarkOpacitySlider),
             static_cast<QWidget *>(m_pageBackgroundWatermarkSizeSlider),
             static_cast<QWidget *>(m_pageBackgroundWatermarkPositionPopupButton)}) {
        if (control)
            control->setEnabled(present);
    }
}

void BaseReportFunctionPaneController::pageBorderChanged()
{
    if (!m_pageBackgroundBorderPopupButton)
        return;
    // A menu without a selection gives an invalid value, which toInt() turns into 0, so the colour
    // well is then disabled too.
    const int border = m_pageBackgroundBorderPopupButton->currentData().toInt();
    if (m_pageBackgroundBorderColorWell)
        m_pageBackgroundBorderColorWell->setEnabled(border != 0);
    setValueForKey(border, key(K::BorderKey));
}

void BaseReportFunctionPaneController::pageBorderColorChanged()
{
    if (m_pageBackgroundBorderColorWell)
        setValueForKey(
            BRDrawing_ColorsHelper::stringFromPlattformColor(m_pageBackgroundBorderColorWell->color()),
            key(K::BorderColorKey));
}

void BaseReportFunctionPaneController::topOrnamentChanged()
{
    if (!m_pageBackgroundTopOrnamentPopupButton)
        return;
    // For "None" this is an invalid QVariant: it disables the opacity slider and is stored as it
    // is. Read back as a string it is empty, which selects "None" again. bottomOrnamentChanged()
    // works the same way.
    const QVariant chosen = m_pageBackgroundTopOrnamentPopupButton->currentData();
    if (m_pageBackgroundTopOrnamentOpacitySlider)
        m_pageBackgroundTopOrnamentOpacitySlider->setEnabled(chosen.isValid());
    setValueForKey(chosen, key(K::TopOrnamentIdentifierKey));
}

void BaseReportFunctionPaneController::bottomOrnamentChanged()
{
    if (!m_pageBackgroundBottomOrnamentPopupButton)
        return;
    const QVariant chosen = m_pageBackgroundBottomOrnamentPopupButton->currentData();
    if (m_pageBackgroundBottomOrnamentOpacitySlider)
        m_pageBackgroundBottomOrnamentOpacitySlider->setEnabled(chosen.isValid());
    setValueForKey(chosen, key(K::BottomOrnamentIdentifierKey));
}

void BaseReportFunctionPaneController::topOrnamentOpacityChanged()
{
    // The key needs only the background, so dragging this slider does not make the report's
    // elements again. The same goes for the bottom ornament.
    setValueForKey(
        float(sliderValue(m_pageBackgroundTopOrnamentOpacitySlider)), key(K::TopOrnamentOpacityKey));
}

void BaseReportFunctionPaneController::bottomOrnamentOpacityChanged()
{
    setValueForKey(
        float(sliderValue(m_pageBackgroundBottomOrnamentOpacitySlider)), key(K::BottomOrnamentOpacityKey));
}

bool BaseReportFunctionPaneController::takeWatermarkFromFile(const QString &path)
{
    const bool taken = takeImageFromFile(
        path, &m_pageBackgroundWatermark, K::WatermarkDataKey, m_pageBackgroundWatermarkImageView);
    // Brings the controls in line with the image held, whether or not the file could be read;
    // after a first watermark the sliders and the position menu become usable.
    updateWatermarkControls();
    return taken;
}

void BaseReportFunctionPaneController::selectWatermarkImage()
{
    chooseImageFile([this](const QString &path) { takeWatermarkFromFile(path); });
}

void BaseReportFunctionPaneController::deleteWatermarkImage()
{
    // Cleared before the setting is stored, as for the emblems: the background update started by
    // setValueForKey() uses this image. The controls are disabled afterwards, when the image is
    // already gone.
    m_pageBackgroundWatermark = QImage();
    showImage(m_pageBackgroundWatermarkImageView, QImage());
    setValueForKey(QVariant(), key(K::WatermarkDataKey));
    updateWatermarkControls();
}

void BaseReportFunctionPaneController::watermarkImageOpacityChanged()
{
    // Unlike the ornament opacities, this key and the watermark's size and position are marked for
    // elements and background, so each reported step of the slider generates the report too.
    setValueForKey(float(sliderValue(m_pageBackgroundWatermarkOpacitySlider)), key(K::WatermarkOpacityKey));
}

void BaseReportFunctionPaneController::watermarkImageSizeChanged()
{
    setValueForKey(float(sliderValue(m_pageBackgroundWatermarkSizeSlider)), key(K::WatermarkSizeKey));
}

void BaseReportFunctionPaneController::watermarkImagePositionChanged()
{
    if (m_pageBackgroundWatermarkPositionPopupButton)
        setValueForKey(
            m_pageBackgroundWatermarkPositionPopupButton->currentData(), key(K::WatermarkPositionKey));
}

// MARK: teardown

void BaseReportFunctionPaneController::teardown()
{
    // Observing and delegates end first, so neither the document nor the view calls into a pane
    // that is being taken apart. The view is asked for again here, since it may already be gone.
    observePrintInfo(false);
    if (ReportView *view = reportView()) {
        view->setReportViewDelegate(nullptr);
        view->reportController()->setReportControllerDelegate(nullptr);
    }
    // The popover goes before the interface roots deleted below, because it shows content that
    // comes from them.
    delete m_popover;
    teardownCommands();
    delete m_centreSpacer;
    delete m_leftSpacer;
    delete m_zoomPopupButton;
    delete m_styleButton;
    delete m_languageButton;
    delete m_paginationButton;
    delete m_pageBackgroundButton;
    // The roots are held by QPointer, so one that was destroyed elsewhere in the meantime reads as
    // null, and deleting null does nothing. Clearing the list keeps a second teardown() from going
    // through it again.
    for (const QPointer<QWidget> &root : std::as_const(m_nibRoots))
        delete root;
    m_nibRoots.clear();
    m_styleLeftEmblemImage = QImage();
    m_styleRightEmblemImage = QImage();
    m_pageBackgroundWatermark = QImage();
    BaseOptionsFunctionPaneController::teardown();
    // Left until after the base class's teardown: reportGenerator() makes a generator whenever
    // there is none, so a call to optionsObject() during that teardown would otherwise create a
    // new one.
    m_reportGenerator.reset();
}
