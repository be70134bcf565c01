/*
 * Turns a pane's settings into a chart and runs the controls around it. Changes of options and
 * preferences lead to rebuildAndSizeToFit, which configures the one lazily made generator, lets it
 * fill the objects container the view shows, and refreshes both bars. The view holds the zoom and
 * the slider mirrors it in whole steps. Export, sharing and saving read that same container, while
 * the editor gets a freshly built copy. Concrete panes supply generatorClass, which is virtual and
 * so out of reach of this constructor. teardown detaches the view before the container is deleted.
 */
#include "app/FunctionPanes/Charts/BaseDiagramFunctionPaneController.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ButtonsOptionsWidget.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Charts/ChartsUserDefaultsKeys.h"
#include "app/FunctionPanes/Charts/DiagramBackdropConfigurationController.h"
#include "app/FunctionPanes/Charts/DiagramExportPanels.h"
#include "app/FunctionPanes/Charts/DiagramStyleOptionsPresenter.h"
#include "app/MainWindow/CustomSaveSheetController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PaneLanguageControls.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/TouchBar.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Charts/BaseDiagramObjectLayer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/SavedChartArchiveAndThumbnail.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/SavedChart.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/ShareService.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/NibCache.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QSlider>
#include <QUrl>

#include <cmath>

namespace {
namespace K = ChartPaneKeys;

QString text(const char *key)
{
    return L(K::TextTable, key);
}

// The label has no parent when it is returned; the pane keeps its two icons in m_zoomIcons and
// deletes them in teardown.
QLabel *zoomIcon(const char *name)
{
    auto *icon = new QLabel;
    icon->setFixedSize(16, 16);
    icon->setPixmap(QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(name)))
                        .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return icon;
}
} // namespace

BaseDiagramFunctionPaneController::BaseDiagramFunctionPaneController(
    const FunctionPaneDescription &description)
    : BaseOptionsFunctionPaneController(description)
    , m_objectsContainer(new DiagramObjectsContainer(this))
{
    // The language interface is loaded when the popover first opens: it reads the pane's settings,
    // whose names come from the concrete pane, which does not exist yet while this runs.
    observePrintInfo(true);
}

BaseDiagramFunctionPaneController::~BaseDiagramFunctionPaneController()
{
    teardown();
}

void BaseDiagramFunctionPaneController::observePrintInfo(bool observe)
{
    // Asking for the state already held does nothing, so the pane is not registered twice and
    // teardown can ask for removal more than once.
    if (observe == m_observesPrintInfo)
        return;
    m_observesPrintInfo = observe;
    const QString name = QString::fromLatin1(WindowDocumentKeys::PrintInfoChanged);
    if (observe)
        NotificationCenter::defaultCenter()->addObserver(
            this, name, [this](const Notification &) { printInfoChanged(); });
    else
        NotificationCenter::defaultCenter()->removeObserver(this, name);
}

// MARK: generator and rebuild

BaseDiagramGenerator *BaseDiagramFunctionPaneController::diagramGenerator() const
{
    // Made on first use and then kept, even from const callers, because the concrete pane's
    // generatorClass cannot be reached while this class is being constructed. A pane without a
    // generator class yields null here, and callers have to check for it.
    if (!m_diagramGenerator) {
        if (std::unique_ptr<DiagramGeneratorClass> generatorClass = this->generatorClass())
            m_diagramGenerator.reset(generatorClass->createGenerator(managedObjectContext()));
    }
    return m_diagramGenerator.get();
}

QObject *BaseDiagramFunctionPaneController::optionsObject() const
{
    // The options work on the very generator that builds the chart, so there is no second set of
    // values to keep in step.
    return diagramGenerator();
}

BaseDiagramGenerator *BaseDiagramFunctionPaneController::configuredDiagramGenerator()
{
    BaseDiagramGenerator *generator = diagramGenerator();
    if (!generator)
        return nullptr;
    // Language and date settings are read through valueForKey on each rebuild, so a change of
    // either needs no separate path to the generator.
    generator->setLocalizationIdentifier(
        valueForKey(QString::fromLatin1(K::LocalizationIdentifierKey)).toString());
    generator->setShouldReformatAllDatesToLocalized(
        valueForKey(QString::fromLatin1(K::LanguageShouldReformatDatesKey)).toBool());
    generator->configureWithOptionsController(optionsController());
    DiagramBackdropConfigurationController::setBackdropPropertiesForGenerator(this, generator);
    // Asked again after each configuration, because the button was first shown or hidden according
    // to the generator as it stood when the bottom bar was filled.
    if (m_styleOptionsButton)
        m_styleOptionsButton->setHidden(
            !DiagramStyleOptionsPresenter::diagramStyleOptionsPresenterNecessaryForGenerator(generator));
    return generator;
}

void BaseDiagramFunctionPaneController::rebuildAndSizeToFit(bool sizeToFit)
{
    BaseDiagramGenerator *generator = configuredDiagramGenerator();
    if (!generator)
        return;
    ++m_rebuildCount;
    DiagramObjectsContainer *container = m_objectsContainer;
    // The whole build sits between beginChanges and endChanges, so the container takes the new
    // objects and their centring as one change.
    container->beginChanges();
    DiagramView *view = diagramView();
    if (view) {
        // Set on every rebuild and not just once, so a view that appeared after the last rebuild
        // is connected as well.
        view->setDelegate(this);
        view->setObjectsContainer(container);
    }
    const Message error = generator->buildDiagramInObjectsContainer(container);
    // Centring covers the chart's own objects; the title is added afterwards, and only when the
    // build reported no error.
    container->centerAllObjects();
    container->endChanges();
    if (error.isEmpty())
        generator->addTitleToDiagramObjectsContainer(container);
    // Called after success as well as failure, so the badge is brought up to date with this build
    // and does not keep the message of an earlier one.
    if (view)
        view->presentErrorBadgeWithError(realErrorForError(error));
    // The Touch Bar offers its chart items only while the container holds objects, so it is
    // discarded after each build and made anew when next asked for.
    updateTouchBar();
    // The parameter hides the method of the same name, which is why the call below goes through
    // this. With the preference off, the zoom is left alone and the view moves to the root object,
    // if the chart has one.
    if (sizeToFit && view) {
        // Read back from the settings file the value is the text "true": read it as a switch.
        if (UserDefaults::standardUserDefaults()->boolForKey(
                QString::fromLatin1(ApplicationKeys::AlwaysSizeToFitChartsKey)))
            this->sizeToFit();
        else if (BaseDiagramObject *root = generator->rootObject())
            view->focusOnDiagramObject(root);
    }
    // Runs after the build because the buttons are enabled by whether the container now holds
    // objects.
    updateBottomBarButtons();
}

void BaseDiagramFunctionPaneController::optionsDidChangeForOptionsController(BaseOptionsController *)
{
    // Passing false keeps the user's zoom and position while options are being changed.
    rebuildAndSizeToFit(false);
}

QVariant BaseDiagramFunctionPaneController::defaultValueForKey(const QString &key) const
{
    // Language and backdrop keys are answered before the generator is asked, so a generator
    // property of the same name cannot take their place.
    if (key == QLatin1String(K::LocalizationIdentifierKey))
        return LocalizationManager::defaultLocalizationIdentifier();
    if (DiagramBackdropConfigurationController::isBackdropKey(key))
        return DiagramBackdropConfigurationController::defaultValueForKey(key);
    // An option never set shows what the chart uses: the generator's own value.
    if (BaseDiagramGenerator *generator = diagramGenerator()) {
        const QByteArray name = key.toLatin1();
        // Only declared properties count. Reading an undeclared name would give an invalid value
        // and hide the base class's default, which is returned further down for keys the generator
        // does not know.
        if (generator->metaObject()->indexOfProperty(name.constData()) >= 0)
            return generator->property(name.constData());
    }
    return BaseOptionsFunctionPaneController::defaultValueForKey(key);
}

void BaseDiagramFunctionPaneController::preferenceValueForKeyHasBeenChanged(const QString &key)
{
    // Style settings rebuild through the options controller's report.
    if (key != QLatin1String(K::DiagramObjectConfigurationDictionariesKey))
        rebuildAndSizeToFit(false);
    // Switching the header's title or date fits the chart again, which the rebuild above does not
    // do because it was given false. Other keys leave the zoom as it is.
    if (key == QLatin1String(K::ShowHeaderTitleKey) || key == QLatin1String(K::ShowHeaderDateKey))
        sizeToFit();
    // Uses the member directly, so a change of preference does not create the backdrop controller;
    // it is told only once it exists.
    if (m_backdropConfiguration)
        m_backdropConfiguration->backdropPreferenceKeyHasBeenChanged(key);
    BaseOptionsFunctionPaneController::preferenceValueForKeyHasBeenChanged(key);
}

// MARK: bottom bar

void BaseDiagramFunctionPaneController::populateBottomButtonBar(ButtonBar *bar)
{
    BaseOptionsFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    // The class object is enough to learn what the chart supports, so the optional buttons can be
    // decided without asking a generator.
    const std::unique_ptr<DiagramGeneratorClass> generatorClass = this->generatorClass();
    // Makes a button without a parent. Each one is kept in a member, reused when the bar is filled
    // again, and deleted in teardown.
    auto button = [this](const char *image, const char *label, const char *toolTip, auto action) {
        auto *made = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(image)),
            text(label), toolTip ? text(toolTip) : QString(), this, action);
        return made;
    };

    if (!m_styleOptionsButton) {
        m_styleOptionsButton = button("StyleButton", "_BaseDiagramFunctionPaneController_StyleButton",
            nullptr, [this](QWidget *sender) { openStyleOptions(sender); });
        m_styleOptionsButton->setObjectName(QStringLiteral("styleOptionsButton"));
        // Judged by the generator as it is now, which may not be configured yet;
        // configuredDiagramGenerator corrects the answer at the next rebuild. The button is added
        // to the bar even when hidden, so that it can appear later without refilling the bar.
        m_styleOptionsButton->setHidden(
            !DiagramStyleOptionsPresenter::diagramStyleOptionsPresenterNecessaryForGenerator(
                diagramGenerator()));
    }
    bar->addView(m_styleOptionsButton, true, ButtonBar::PositionRight);
    if (generatorClass && generatorClass->supportsBackdrop()) {
        if (!m_backgroundOptionsButton) {
            m_backgroundOptionsButton =
                button("BackgroundButton", "_BaseDiagramFunctionPaneController_BackgroundButton", nullptr,
                    [this](QWidget *sender) { backgroundOptions(sender); });
            m_backgroundOptionsButton->setObjectName(QStringLiteral("backgroundOptionsButton"));
        }
        bar->addView(m_backgroundOptionsButton, true, ButtonBar::PositionRight);
    }
    // A read-only database gets no edit button at all, so m_editButton can stay null and is tested
    // wherever it is used.
    if (!isInReadOnlyMode()) {
        if (!m_editButton) {
            m_editButton = button("EditObjectButton", "_BaseDiagramFunctionPaneController_EditButton",
                nullptr, [this](QWidget *) { editGraphics(); });
            m_editButton->setObjectName(QStringLiteral("editButton"));
        }
        bar->addView(m_editButton, true, ButtonBar::PositionCenter);
    }
    if (!m_sizeToFitButton) {
        m_sizeToFitButton = button("SizeToFitButton", "_BaseDiagramFunctionPaneController_SizeToFitButton",
            "_BaseDiagramFunctionPaneController_SizeToFitButtonToolTip", [this](QWidget *) { sizeToFit(); });
        m_sizeToFitButton->setObjectName(QStringLiteral("sizeToFitButton"));
    }
    bar->addView(m_sizeToFitButton, true, ButtonBar::PositionLeft);
    // The two icons are made as a pair and placed on either side of the slider: the first before
    // it, the last after it.
    if (m_zoomIcons.isEmpty())
        m_zoomIcons = {zoomIcon("ZoomSmallerIcon"), zoomIcon("ZoomLargerIcon")};
    bar->addView(m_zoomIcons.first(), false, ButtonBar::PositionLeft);
    if (!m_zoomSlider) {
        m_zoomSlider = new QSlider(Qt::Horizontal);
        m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
        m_zoomSlider->setFixedSize(140, 20);
        m_zoomSlider->setTracking(true);
        m_zoomSlider->setToolTip(text("_BaseDiagramFunctionPaneController_ZoomSliderToolTip"));
        connect(m_zoomSlider, &QSlider::valueChanged, this, [this] { zoomSliderChanged(); });
    }
    // The slider counts whole steps, factor times zoomSliderSteps, rounded. If there were 100
    // steps to a factor of 1, a range of 0.125 to 2 would become 13 to 200. The range is set on
    // each filling, also for a slider that already exists.
    m_zoomSlider->setRange(int(std::lround(minimumZoomFactor() * zoomSliderSteps)),
        int(std::lround(maximumZoomFactor() * zoomSliderSteps)));
    bar->addView(m_zoomSlider, false, ButtonBar::PositionLeft);
    bar->addView(m_zoomIcons.last(), false, ButtonBar::PositionLeft);
    if (!m_shareSheetPopupButton) {
        m_shareSheetPopupButton =
            new ButtonBarPopUpButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ShareButton")),
                text("_BaseDiagramFunctionPaneController_ShareButton"),
                text("_BaseDiagramFunctionPaneController_ShareButtonToolTip"));
        m_shareSheetPopupButton->setObjectName(QStringLiteral("shareSheetPopupButton"));
        m_shareSheetPopupButton->setDelegate(this);
    }
    bar->addView(m_shareSheetPopupButton, true, ButtonBar::PositionCenter);
    if (generatorClass && generatorClass->supportsLocalization()) {
        if (!m_languageButton) {
            m_languageButton = button("LanguageButton", "_BaseReportFunctionPaneController_LanguageButton",
                nullptr, [this](QWidget *sender) { selectLanguage(sender); });
            m_languageButton->setObjectName(QStringLiteral("languageButton"));
        }
        bar->addView(m_languageButton, true, ButtonBar::PositionCenter);
    }
    // New buttons start without regard to the chart, so their state is set once all of them are in
    // place.
    updateBottomBarButtons();
}

void BaseDiagramFunctionPaneController::updateBottomBarButtons()
{
    const bool hasChart = m_objectsContainer && !m_objectsContainer->objects().isEmpty();
    // The cast gives all entries of the list one pointer type, which a braced list in a range loop
    // needs. The language button and the slider are not listed and stay usable without a chart;
    // entries not yet made are null and skipped.
    for (ButtonBarButton *button : {static_cast<ButtonBarButton *>(m_shareSheetPopupButton.data()),
             m_sizeToFitButton.data(), m_backgroundOptionsButton.data(), m_styleOptionsButton.data()}) {
        if (button)
            button->setEnabled(hasChart);
    }
    // Editing needs more than a chart: the document must also be able to open the diagram editor.
    if (m_editButton)
        m_editButton->setEnabled(hasChart && canEditGraphics());
}

void BaseDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseOptionsFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    // The slider may have been made after the view got its zoom, so it is set from the view once
    // the pane is in place.
    zoomFactorChanged();
}

// MARK: zoom

void BaseDiagramFunctionPaneController::sizeToFit()
{
    DiagramView *view = diagramView();
    if (!view)
        return;
    // The limits are read back from the slider where there is one, so the fitted zoom stays within
    // what the slider can show after rounding. In the example of 100 steps, a minimum of 0.125 is
    // used as 0.13.
    const float maximum =
        m_zoomSlider ? float(m_zoomSlider->maximum()) / zoomSliderSteps : maximumZoomFactor();
    const float minimum =
        m_zoomSlider ? float(m_zoomSlider->minimum()) / zoomSliderSteps : minimumZoomFactor();
    view->setZoomFactorToFitWithMaxZoomFactor(maximum, minimum, zoomFittingMode());
}

void BaseDiagramFunctionPaneController::zoomSliderChanged()
{
    // Undoes the scaling of the range: with 100 steps, position 50 sets a factor of 0.5.
    if (DiagramView *view = diagramView(); view && m_zoomSlider)
        view->setZoomFactor(float(m_zoomSlider->value()) / zoomSliderSteps, false);
}

void BaseDiagramFunctionPaneController::zoomFactorChanged()
{
    DiagramView *view = diagramView();
    if (!view || !m_zoomSlider)
        return;
    // Without the blocker, setValue would report through zoomSliderChanged and write the rounded
    // factor back to the view. With 100 steps, a zoom of 0.333 would turn into 0.33 just by being
    // shown.
    const QSignalBlocker blocker(m_zoomSlider);
    m_zoomSlider->setValue(int(std::lround(view->zoomFactor() * zoomSliderSteps)));
}

// MARK: style

void BaseDiagramFunctionPaneController::openStyleOptions(QWidget *sender)
{
    // Whatever floats on top is closed before anything else, so it goes even when there is no
    // generator and no options to show.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    if (!diagramGenerator())
        return;
    if (!m_styleOptionsPresenter)
        m_styleOptionsPresenter = new DiagramStyleOptionsPresenter(
            optionsController(), QString::fromLatin1(ChartStyleKeys::NibName));
    QWidget *view = m_styleOptionsPresenter->styleOptionsView();
    if (!view)
        return;
    // The presenter and the widget around its view are made once and reused each time the options
    // are opened.
    if (!m_styleOptionsWidget)
        m_styleOptionsWidget = new ExternalViewWidget(view, this, this);
    // Without a sender the options attach to the pane's own style button; if that does not exist
    // either, nothing is shown.
    QWidget *anchor = sender ? sender : m_styleOptionsButton.data();
    if (anchor)
        m_styleOptionsWidget->showAttachedToView(anchor, QSizeF(-1, -1), 1);
}

// MARK: navigation popover

bool BaseDiagramFunctionPaneController::diagramObjectValidForMouseDown(BaseDiagramObject *object)
{
    // Lines are the only objects refused. Null is accepted, since a cast of null is null, and
    // diagramObjectHasBeenClicked then stops for want of a person.
    return !qobject_cast<DiagramShapeLineObject *>(object);
}

void BaseDiagramFunctionPaneController::diagramObjectHasBeenClicked(BaseDiagramObject *object)
{
    Person *person = object ? object->person() : nullptr;
    if (!person)
        return;
    auto *popover = new ButtonsOptionsWidget(this);
    popover->setObjectName(QStringLiteral("navigationPopover"));
    // Every button carries the person as its user data, and personOfNavigationButton reads it back
    // when one is pressed, so the pane keeps no member for the clicked person.
    const QVariant user = kvcVariant(person);
    // Ties a title and an icon to one of the handler methods. The inner lambda copies the method
    // pointer, because it runs long after this function and its locals are gone. The icon's name
    // doubles as the button's object name.
    auto add = [&](const char *title, const char *icon,
                   void (BaseDiagramFunctionPaneController::*action)(ButtonsOptionsWidgetButton *)) {
        ButtonsOptionsWidgetButton *button = popover->addButtonWithTitle(
            text(title), BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(icon)), this,
            [this, action](ButtonsOptionsWidgetButton *sender) { (this->*action)(sender); }, user);
        button->setObjectName(QString::fromLatin1(icon));
    };
    add("_BaseDiagramFunctionPaneController_EditPersonButtton", "EditPersonMaskIcon",
        &BaseDiagramFunctionPaneController::editPersonClicked);
    // Sets editing the person apart from the buttons that open charts.
    popover->insertSpacing(16);
    add("_BaseDiagramFunctionPaneController_TreeDiagramButtton", "TreeDiagramMaskIcon",
        &BaseDiagramFunctionPaneController::treeChartClicked);
    add("_BaseDiagramFunctionPaneController_FanDiagramButtton", "FanDiagramMaskIcon",
        &BaseDiagramFunctionPaneController::fanChartClicked);
    add("_BaseDiagramFunctionPaneController_AncestorDiagramButtton", "AncestorDiagramMaskIcon",
        &BaseDiagramFunctionPaneController::ancestorChartClicked);
    add("_BaseDiagramFunctionPaneController_DescendantDiagramButtton", "DescendantDiagramMaskIcon",
        &BaseDiagramFunctionPaneController::descendantChartClicked);
    add("_BaseDiagramFunctionPaneController_HourglassDiagramButtton", "HourglassDiagramMaskIcon",
        &BaseDiagramFunctionPaneController::hourglassChartClicked);
    add("_BaseDiagramFunctionPaneController_VirtualTreeButtton", "VirtualTreeMaskIcon",
        &BaseDiagramFunctionPaneController::virtualTreeClicked);
    // Whatever floats above the chart goes first, the popover of another box too.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // The earlier popover may already be on its way out through its own close action; Qt accepts a
    // repeated deleteLater.
    if (m_navigationPopover)
        m_navigationPopover->deleteLater();
    m_navigationPopover = popover;
    // Deletion is deferred because closing can start from a press on one of the popover's own
    // buttons, which is still being handled at that moment.
    popover->setWidgetDidCloseAction([](BaseFloatingWidget *closed) { closed->deleteLater(); });
    if (DiagramView *view = diagramView())
        popover->showAtCursorPositionInView(view);
}

Person *BaseDiagramFunctionPaneController::personOfNavigationButton(ButtonsOptionsWidgetButton *sender)
{
    // Closing comes first, so the popover goes away even if the person turns out to be unusable.
    // The sender can still be read below, because the popover's close action only schedules its
    // deletion.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *person = sender ? kvcObjectAs<Person>(sender->userData()) : nullptr;
    // The person may have been deleted while the popover was open, so one that is no longer alive
    // counts as none.
    return person && person->isAlive() ? person : nullptr;
}

void BaseDiagramFunctionPaneController::presentPaneForPerson(const QString &paneName, Person *person)
{
    PathPaneContainerController *path = pathPaneContainerController();
    if (!path || !person)
        return;
    // The new pane works in the same object context as this one, to which the person belongs, and
    // gets the person through the personObject attribute.
    FunctionPaneDescription description(paneName, managedObjectContext());
    description.setLocalFunctionPaneAttribute(QStringLiteral("personObject"), kvcVariant(person));
    path->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description);
}

void BaseDiagramFunctionPaneController::showPersonInChart(
    ButtonsOptionsWidgetButton *sender, const char *paneClassName)
{
    Person *person = personOfNavigationButton(sender);
    if (!person)
        return;
    // If the wanted chart is the one already open, its person is changed in place. In an
    // AncestorDiagramPane, choosing ancestors compares equal and tries selectPersonInPane, while
    // choosing the fan chart goes straight on to a new pane. A refused selection also falls
    // through to presenting the pane.
    if (QLatin1String(metaObject()->className()) == QLatin1String(paneClassName)
        && selectPersonInPane(person))
        return;
    presentPaneForPerson(QString::fromLatin1(paneClassName), person);
}

void BaseDiagramFunctionPaneController::editPersonClicked(ButtonsOptionsWidgetButton *sender)
{
    Person *person = personOfNavigationButton(sender);
    PathPaneContainerController *path = pathPaneContainerController();
    // The person was fetched first on purpose: that call also closes the popover, which should
    // happen even without a path to present in.
    if (!person || !path)
        return;
    FunctionPaneDescription description = ObjectEditDescriptions::objectEditFunctionPaneDescription(person);
    description.setLocalFunctionPaneAttribute(QStringLiteral("personObject"), kvcVariant(person));
    path->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description);
}

void BaseDiagramFunctionPaneController::treeChartClicked(ButtonsOptionsWidgetButton *sender)
{
    showPersonInChart(sender, "TreeDiagramPane");
}

void BaseDiagramFunctionPaneController::fanChartClicked(ButtonsOptionsWidgetButton *sender)
{
    showPersonInChart(sender, "FanDiagramPane");
}

void BaseDiagramFunctionPaneController::ancestorChartClicked(ButtonsOptionsWidgetButton *sender)
{
    showPersonInChart(sender, "AncestorDiagramPane");
}

void BaseDiagramFunctionPaneController::descendantChartClicked(ButtonsOptionsWidgetButton *sender)
{
    showPersonInChart(sender, "DescendantDiagramPane");
}

void BaseDiagramFunctionPaneController::hourglassChartClicked(ButtonsOptionsWidgetButton *sender)
{
    showPersonInChart(sender, "HourglassDiagramPane");
}

void BaseDiagramFunctionPaneController::virtualTreeClicked(ButtonsOptionsWidgetButton *sender)
{
    // Presents its pane directly, with no attempt to change the person in place. A missing person
    // is caught in presentPaneForPerson.
    presentPaneForPerson(QStringLiteral("VirtualTreeDiagramPane"), personOfNavigationButton(sender));
}

// MARK: Touch Bar

QObject *BaseDiagramFunctionPaneController::touchBar() const
{
    // Built on request and kept until updateTouchBar drops it, so its items show the chart and
    // zoom of the time it was made.
    if (!m_touchBar)
        m_touchBar = const_cast<BaseDiagramFunctionPaneController *>(this)->makeTouchBar();
    return m_touchBar;
}

TouchBar *BaseDiagramFunctionPaneController::makeTouchBar()
{
    namespace T = TouchBarKeys;
    auto *bar = new TouchBar(this);
    QStringList identifiers;
    const bool hasChart = m_objectsContainer && !m_objectsContainer->objects().isEmpty();
    if (hasChart) {
        identifiers << QString::fromLatin1(K::TouchBarSizeToFit)
                    << QString::fromLatin1(K::TouchBarZoomSlider);
        if (canZoomToRootObject())
            identifiers << QString::fromLatin1(K::TouchBarZoomToRootObject);
        identifiers << QString::fromLatin1(K::TouchBarShare);
    }
    // Always present, so without a chart the bar consists of this entry alone.
    identifiers << QString::fromLatin1(T::OtherItemsProxyIdentifier);
    bar->setDefaultItemIdentifiers(identifiers);
    // The item actions hold a guarded pointer, because the system may still run one after the pane
    // has been deleted.
    QPointer<BaseDiagramFunctionPaneController> guard(this);
    if (!hasChart)
        return bar;
    bar->addItem(TouchBar::buttonItem(QString::fromLatin1(K::TouchBarSizeToFit),
        text("_BaseDiagramFunctionPaneController_SizeToFitButton"), QColor(), [guard] {
            if (guard)
                guard->sizeToFit();
        }));
    // The slider follows the bottom bar's on every request.
    const double value = m_zoomSlider ? double(m_zoomSlider->value()) / zoomSliderSteps
                                      : (diagramView() ? diagramView()->zoomFactor() : 1.0);
    // This slider works in plain zoom factors, not in the steps of the bottom bar's slider, so its
    // value goes to the view without being divided.
    TouchBar::Item slider = TouchBar::sliderItem(QString::fromLatin1(K::TouchBarZoomSlider), QString(),
        minimumZoomFactor(), maximumZoomFactor(), value, [guard](double zoom) {
            if (guard)
                guard->zoomSliderForTouchBarChanged(zoom);
        });
    slider.minimumValueAccessory = TouchBarButtonScrubber::makeIconSuiteableForTouchBarButtonFromImage(
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ZoomSmallerIcon")), true);
    slider.maximumValueAccessory = TouchBarButtonScrubber::makeIconSuiteableForTouchBarButtonFromImage(
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ZoomLargerIcon")), true);
    bar->addItem(slider);
    // The same condition as for the identifier above; the two must agree, or the bar would name an
    // item it does not have.
    if (canZoomToRootObject())
        bar->addItem(TouchBar::buttonItem(QString::fromLatin1(K::TouchBarZoomToRootObject),
            text("_BaseDiagramFunctionPaneController_ZoomToRootObjectButton"), QColor(), [guard] {
                if (guard)
                    guard->zoomToRootObjectFromTouchBar();
            }));
    bar->addItem(TouchBar::popoverItem(QString::fromLatin1(K::TouchBarShare),
        text("_BaseDiagramFunctionPaneController_TouchBarShare"), QColor(), touchBarForSharing()));
    return bar;
}

TouchBar *BaseDiagramFunctionPaneController::touchBarForSharing()
{
    auto *bar = new TouchBar;
    const QString identifier = QString::fromLatin1(K::TouchBarShareScrubber);
    bar->setDefaultItemIdentifiers({identifier});
    auto scrubber = std::make_shared<TouchBarButtonScrubber>(identifier);
    // One button per way of sharing the share menu offers; each runs that menu item when pressed, so
    // the strip does what the menu does and nothing when the menu no longer offers it.
    static const QStringList notSharing = {QStringLiteral("printGraphics"), QStringLiteral("saveGraphics"),
        QStringLiteral("saveAsPNG"), QStringLiteral("saveAsPDF")};
    QPointer<BaseDiagramFunctionPaneController> guard(this);
    if (QMenu *menu =
            m_shareSheetPopupButton ? menuForButtonBarPopUpButton(m_shareSheetPopupButton) : nullptr) {
        // Submenus are flattened by one level, so sharing actions inside them get a button too.
        QList<QAction *> actions;
        for (QAction *action : menu->actions()) {
            if (action->menu())
                actions.append(action->menu()->actions());
            else
                actions.append(action);
        }
        for (QAction *action : std::as_const(actions)) {
            // Actions are recognised by object name. Separators, unnamed actions and the printing
            // and saving entries are left out; the names listed must match those given in
            // menuForButtonBarPopUpButton.
            if (action->isSeparator() || action->objectName().isEmpty()
                || notSharing.contains(action->objectName()))
                continue;
            const QString name = action->objectName();
            // An action without an icon of its own shows the general share icon.
            const QImage icon = action->icon().isNull()
                ? BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ShareButton"))
                : action->icon().pixmap(TouchBarButtonScrubber::iconSide).toImage();
            scrubber->addButtonWithTitle(
                action->text(), TouchBarButtonScrubber::makeIconSuiteableForTouchBarButtonFromImage(icon),
                QColor(), this, QStringLiteral("performSharingServiceFromTouchBar:"),
                [guard](const TouchBarButtonScrubber::Entry &entry) {
                    if (!guard || !guard->m_shareSheetPopupButton)
                        return;
                    // The menu is deleted and rebuilt on each request, so the action seen while
                    // making the strip is gone by now. That is why the button remembers the name
                    // and not the action, and looks it up in a fresh menu whose enabled states are
                    // current.
                    QMenu *current = guard->menuForButtonBarPopUpButton(guard->m_shareSheetPopupButton);
                    auto *chosen =
                        current ? current->findChild<QAction *>(entry.contextInfo.toString()) : nullptr;
                    if (chosen && chosen->isEnabled())
                        chosen->trigger();
                },
                name);
        }
    }
    bar->addItem(TouchBar::scrubberItem(identifier, scrubber));
    return bar;
}

void BaseDiagramFunctionPaneController::updateTouchBar()
{
    // Deferred, because the update may come from an action of the very bar being replaced.
    if (m_touchBar)
        m_touchBar->deleteLater();
    m_touchBar = nullptr;
    // Sent after the pointer is cleared, so a listener that asks touchBar() at once gets a newly
    // built bar.
    emit touchBarDidChange();
}

void BaseDiagramFunctionPaneController::teardownTouchBar()
{
    delete m_touchBar;
}

void BaseDiagramFunctionPaneController::zoomSliderForTouchBarChanged(double value)
{
    if (DiagramView *view = diagramView())
        view->setZoomFactor(float(value), false);
}

// MARK: hover

void BaseDiagramFunctionPaneController::mouseHasEnteredDiagramObject(BaseDiagramObject *object)
{
    if (!object || !object->person() || !shouldBringDiagramObjectToFrontIfMouseOver(object))
        return;
    // Only the layer is raised; the object's own zPosition stays untouched, and that is what lets
    // mouseHasExitedDiagramObject put the layer back.
    if (BaseDiagramObjectLayer *layer = object->layerForZoomFactor(0))
        layer->setZPosition(hoveredZPosition);
}

void BaseDiagramFunctionPaneController::mouseHasExitedDiagramObject(BaseDiagramObject *object)
{
    if (!object || !object->person())
        return;
    // Back to the object's own place, wherever the highlight had brought it.
    if (BaseDiagramObjectLayer *layer = object->layerForZoomFactor(0))
        layer->setZPosition(object->zPosition());
}

// MARK: language

void BaseDiagramFunctionPaneController::loadLanguageNib()
{
    // Loading, translating and binding happen once; later calls find the root and return.
    if (m_languageNibRoot)
        return;
    // The pane has its own content; only the outlets are wanted, no wake-up of the pane.
    if (const std::shared_ptr<const Nib> nib = NibCache::nibNamed(QString::fromLatin1(K::LanguageNibName)))
        m_languageNibRoot = nib->instantiate(this, nullptr, Nib::DeferAwakeFromNib);
    // Loading with this pane as owner fills the outlets, so a missing control shows up as a null
    // member, and nothing is bound then.
    if (!m_languageNibRoot || !m_languagePopupButton || !m_languageShouldReformatDatesButton)
        return;
    if (auto *title = m_languageNibRoot->findChild<QLabel *>(QStringLiteral("languageTitle")))
        title->setText(text("_BaseDiagramFunctionPaneController_LanguageTitle"));
    m_languageShouldReformatDatesButton->setText(
        text("_BaseDiagramFunctionPaneController_LanguageReformatDates"));
    PaneLanguageControls::bind(this, m_languagePopupButton, m_languageShouldReformatDatesButton);
}

void BaseDiagramFunctionPaneController::releaseLanguageNib()
{
    // The widget goes before the loaded interface, whose content view it was made to show.
    delete m_languageWidget;
    delete m_languageNibRoot;
}

void BaseDiagramFunctionPaneController::selectLanguage(QWidget *sender)
{
    BaseFloatingWidget::closeCurrentTopmostWidget();
    loadLanguageNib();
    // If the interface could not be loaded there is no view to show, and the button does nothing
    // more.
    if (!m_languageContentView)
        return;
    if (!m_languageWidget)
        m_languageWidget = new ExternalViewWidget(m_languageContentView, this, this);
    QWidget *anchor = sender ? sender : m_languageButton.data();
    if (anchor)
        m_languageWidget->showAttachedToView(anchor, QSizeF(0, 0), 1);
}

// MARK: share, print, edit

QMenu *BaseDiagramFunctionPaneController::menuForButtonBarPopUpButton(ButtonBarPopUpButton *button)
{
    // The pane is the delegate of its share button only; any other button gets no menu.
    if (button != m_shareSheetPopupButton)
        return nullptr;
    // A new menu on each request keeps its entries in line with the current chart and read-only
    // state. Pointers to actions of the earlier menu are invalid after this.
    delete m_shareMenu;
    m_shareMenu = new QMenu;
    m_shareMenu->setObjectName(QStringLiteral("shareMenu"));
    QAction *print = m_shareMenu->addAction(text("_BaseDiagramFunctionPaneController_PrintMenu"));
    print->setObjectName(QStringLiteral("printGraphics"));
    connect(print, &QAction::triggered, this, [this] { printGraphics(); });
    m_shareMenu->addSeparator();
    // Saving, exporting and the sharing services need objects in the container and are greyed out
    // without them; the print entry is not tied to this.
    const bool hasChart = m_objectsContainer && !m_objectsContainer->objects().isEmpty();
    if (!isInReadOnlyMode()) {
        QAction *save = m_shareMenu->addAction(text("_BaseDiagramFunctionPaneController_SaveAsDiagram"));
        save->setObjectName(QStringLiteral("saveGraphics"));
        save->setEnabled(hasChart);
        connect(save, &QAction::triggered, this, [this] { saveGraphics(); });
        m_shareMenu->addSeparator();
    }
    QAction *png = m_shareMenu->addAction(text("_BaseDiagramFunctionPaneController_SaveAsPNG"));
    png->setObjectName(QStringLiteral("saveAsPNG"));
    png->setEnabled(hasChart);
    connect(png, &QAction::triggered, this, [this] { saveAsPNG(); });
    QAction *pdf = m_shareMenu->addAction(text("_BaseDiagramFunctionPaneController_SaveAsPDF"));
    pdf->setObjectName(QStringLiteral("saveAsPDF"));
    pdf->setEnabled(hasChart);
    connect(pdf, &QAction::triggered, this, [this] { saveAsPDF(); });
    const ShareService::List services =
        ShareService::sharingServicesForMimeType(QStringLiteral("application/pdf"));
    if (!services.isEmpty())
        m_shareMenu->addSeparator();
    for (const std::shared_ptr<ShareService> &service : services) {
        QAction *item = m_shareMenu->addAction(service->title());
        // The prefix keeps the names of services apart from the fixed entries. A service
        // identified as mail would be share_mail, and the Touch Bar finds it again under that
        // name.
        item->setObjectName(QStringLiteral("share_") + service->identifier());
        item->setEnabled(hasChart);
        // The lambda holds a share of the service's ownership, so the service outlives the local
        // list for as long as the menu entry exists.
        connect(item, &QAction::triggered, this, [this, service] { performSharingService(service.get()); });
    }
    return m_shareMenu;
}

DiagramBackdropConfigurationController *BaseDiagramFunctionPaneController::backdropConfiguration()
{
    // Made on first need and only for charts that support a backdrop. For others it stays null, so
    // callers must check the result.
    if (!m_backdropConfiguration) {
        const std::unique_ptr<DiagramGeneratorClass> generatorClass = this->generatorClass();
        if (generatorClass && generatorClass->supportsBackdrop())
            m_backdropConfiguration = new DiagramBackdropConfigurationController(this);
    }
    return m_backdropConfiguration;
}

void BaseDiagramFunctionPaneController::backgroundOptions(QWidget *sender)
{
    if (DiagramBackdropConfigurationController *backdrop = backdropConfiguration())
        backdrop->backgroundOptions(sender ? sender : m_backgroundOptionsButton.data());
}

QWidget *BaseDiagramFunctionPaneController::windowForSheets() const
{
    QWidget *view = contentView();
    // Null until the pane has a content view.
    return view ? view->window() : nullptr;
}

void BaseDiagramFunctionPaneController::saveAsPNG()
{
    DiagramExportPanels::saveAsPNG(windowForSheets(), m_objectsContainer, displayName());
}

void BaseDiagramFunctionPaneController::saveAsPDF()
{
    QString name = displayName();
    // An untitled pane still gets a usable file name.
    if (name.isEmpty())
        name = L("CoreCommon", "_Common_UnnamedTitle");
    DiagramExportPanels::saveAsPDF(windowForSheets(), m_objectsContainer, name);
}

bool BaseDiagramFunctionPaneController::performSharingService(ShareService *service)
{
    // Repeats the menu's own condition, because the chart may have been emptied since the menu was
    // built.
    if (!service || !m_objectsContainer || m_objectsContainer->objects().isEmpty())
        return false;
    const QString path =
        DiagramExportPanels::writeSharingPDF(windowForSheets(), m_objectsContainer, displayName());
    // No file means nothing to share, and no message is shown here; the box below is only for a
    // service that did not accept the file.
    if (path.isEmpty())
        return false;
    if (service->performWithItems({QUrl::fromLocalFile(path)}))
        return true;
    askChoiceQuestion(windowForSheets(), text("_BaseDiagramFunctionPaneController_SharingFailedMessage"),
        LF(K::TextTable, "_BaseDiagramFunctionPaneController_SharingFailedInformative", service->title()),
        {L("CoreCommon", "_Common_OKButton")}, nullptr);
    return false;
}

void BaseDiagramFunctionPaneController::printGraphics()
{
    PathPaneContainerController *path = pathPaneContainerController();
    if (WindowDocument *document = path ? path->document() : nullptr)
        document->printDocument();
}

void BaseDiagramFunctionPaneController::printInfoChanged()
{
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    // The notification itself is not read. The layout comes from this pane's own document, so a
    // change reported for another window just stores the same layout again.
    if (document && m_objectsContainer)
        m_objectsContainer->setLastUsedPrintInfo(document->printPageLayout());
}

QObject *BaseDiagramFunctionPaneController::objectForPrinting()
{
    return m_objectsContainer;
}

QString BaseDiagramFunctionPaneController::displayName() const
{
    return FunctionPaneClass::displayTitle(functionPaneDescription());
}

bool BaseDiagramFunctionPaneController::canEditGraphics() const
{
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    // A pane that is not in a path, or whose path has no document, cannot edit.
    return document && document->canOpenDiagramEditor();
}

void BaseDiagramFunctionPaneController::editGraphics()
{
    BaseDiagramGenerator *generator = diagramGenerator();
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    if (!generator || !document || !canEditGraphics())
        return;
    // The editor changes its own copy, built as the pane's chart was, with its objects from the
    // bottom-left corner on, where the editor's pages begin.
    auto *copy = new DiagramObjectsContainer;
    copy->beginChanges();
    generator->buildDiagramInObjectsContainer(copy);
    generator->addTitleToDiagramObjectsContainer(copy);
    // Moved after the title has been added, so the title shifts together with the chart.
    copy->moveAllObjectsToBottomLeft();
    copy->endChanges();
    // The copy is deleted here only if no editor window comes back; otherwise it is left to that
    // window.
    if (!document->newDiagramEditWindowControllerForDiagramObjectsContainer(
            copy, nullptr, displayName(), generator))
        delete copy;
}

void BaseDiagramFunctionPaneController::saveGraphics()
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || isInReadOnlyMode() || !m_objectsContainer || !contentView())
        return;
    auto *sheet = new CustomSaveSheetController(displayName());
    sheet->setDiscardButtonHidden(true);
    sheet->setIcon(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SavedDiagramsMaskIcon")));
    // The name arrives later, when the sheet is answered, and the database may have been closed by
    // then. The guarded pointer turns null in that case and the save is dropped.
    QPointer<ManagedObjectContext> guardedContext = context;
    sheet->setDelegate(new CustomSaveSheetSaveAction(
        [this, guardedContext](const QString &name) {
            if (!guardedContext || !m_objectsContainer)
                return;
            auto *saved = guardedContext->insertNew<SavedChart>();
            if (!saved)
                return;
            saved->setTitle(name);
            // A date set while the record was being inserted is kept; only a missing one is filled
            // with the present time.
            if (!saved->creationDate().isValid())
                saved->setCreationDate(QDateTime::currentDateTime());
            // Archives the container as it is when the sheet is answered, so a chart rebuilt while
            // the sheet was open is saved in its newer form.
            SavedChartArchiveAndThumbnail::setDataWithDiagramObjectsContainer(saved, m_objectsContainer);
        },
        this));
    sheet->openSheetForWindow(contentView()->window());
    sheet->release();
}

void BaseDiagramFunctionPaneController::teardown()
{
    // The view lets go of the container first, since it must not draw from one that is deleted
    // further down.
    if (DiagramView *view = diagramView())
        view->setObjectsContainer(nullptr);
    // The bar's controls are deleted by the pane that made them.
    delete m_zoomSlider;
    delete m_sizeToFitButton;
    delete m_editButton;
    delete m_shareSheetPopupButton;
    delete m_backgroundOptionsButton;
    delete m_styleOptionsButton;
    delete m_languageButton;
    for (const QPointer<QWidget> &icon : std::as_const(m_zoomIcons))
        delete icon;
    m_zoomIcons.clear();
    delete m_shareMenu;
    delete m_styleOptionsWidget;
    delete m_styleOptionsPresenter;
    delete m_navigationPopover;
    teardownTouchBar();
    observePrintInfo(false);
    releaseLanguageNib();
    delete m_backdropConfiguration;
    // The base class is torn down while the container and the generator still exist, because the
    // options it manages work on that generator.
    BaseOptionsFunctionPaneController::teardown();
    delete m_objectsContainer;
    // Released last, after the options and the backdrop controller that work with it are gone.
    m_diagramGenerator.reset();
}
