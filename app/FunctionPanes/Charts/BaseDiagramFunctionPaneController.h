#pragma once

#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ButtonBarPopUpButtonDelegateProtocol.h"
#include "app/Controls/ButtonsOptionsWidget.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Charts/DiagramStyleOptionsPresenter.h"
#include "app/FunctionPanes/Charts/DiagramView.h"
#include "app/MainWindow/BaseOptionsFunctionPaneController.h"
#include "app/MainWindow/PaneLanguageControls.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QSlider>

#include <memory>

class BaseDiagramGenerator;
class DiagramBackdropConfigurationController;
class ShareService;
class DiagramObjectsContainer;
class Person;
class TouchBar;

namespace ChartPaneKeys {
// The texts of the chart and report panes.
inline constexpr char TextTable[] = "BaseReportAndDiagramPanes";
inline constexpr char DiagramEditorTextTable[] = "DiagramEditor";
// Settings of every chart pane, under the pane's name for saving.
// The language settings are the language popover's.
inline constexpr const char *LocalizationIdentifierKey = PaneLanguageControls::LocalizationIdentifierKey;
inline constexpr const char *LanguageShouldReformatDatesKey =
    PaneLanguageControls::LanguageShouldReformatDatesKey;
inline constexpr char DiagramObjectConfigurationDictionariesKey[] = "diagramObjectConfigurationDictionaries";
inline constexpr char ShowHeaderTitleKey[] = "showHeaderTitle";
inline constexpr char ShowHeaderDateKey[] = "showHeaderDate";
// The language popover's interface file.
inline constexpr char LanguageNibName[] = "BaseDiagramFunctionPaneControllerLanguage";
// The Touch Bar's items.
inline constexpr char TouchBarSizeToFit[] = "sizeToFit";
inline constexpr char TouchBarZoomSlider[] = "zoomSlider";
inline constexpr char TouchBarZoomToRootObject[] = "zoomToRootObject";
inline constexpr char TouchBarShare[] = "share";
inline constexpr char TouchBarShareScrubber[] = "shareScrubber";
} // namespace ChartPaneKeys

// The base of every chart pane: it owns a chart generator (the pane's options object), one chart
// container the generator builds into, and shows the container in a chart view made by the layout
// bases. Every rebuild runs at once: a new subject, a changed option or setting, a changed page
// setup. Around the chart: a bottom bar of size-to-fit, zoom, share and language controls (and the
// style, background and edit buttons where the chart and the database allow them), printing, the
// chart editor and the language popover.
//
// The concrete panes answer generatorClass and set the chart's subject in configuredDiagramGenerator.
class BaseDiagramFunctionPaneController : public BaseOptionsFunctionPaneController,
                                          public DiagramViewDelegateProtocol,
                                          public ButtonBarPopUpButtonDelegateProtocol
{
    Q_OBJECT
    Q_PROPERTY(QWidget *languageContentView READ languageContentView WRITE setLanguageContentView)
    Q_PROPERTY(QComboBox *languagePopupButton READ languagePopupButton WRITE setLanguagePopupButton)
    Q_PROPERTY(QCheckBox *languageShouldReformatDatesButton READ languageShouldReformatDatesButton WRITE
            setLanguageShouldReformatDatesButton)
public:
    // The zoom slider works in thousandths.
    static constexpr int zoomSliderSteps = 1000;

    explicit BaseDiagramFunctionPaneController(const FunctionPaneDescription &description);
    ~BaseDiagramFunctionPaneController() override;

    // Hooks for the concrete panes, with the base's answers.
    // The generator's class; none: no chart.
    virtual std::unique_ptr<DiagramGeneratorClass> generatorClass() const { return nullptr; }
    // The class of the chart view the layout bases make (a DiagramView with an invokable constructor
    // taking the parent).
    virtual const QMetaObject *diagramViewClass() const { return &DiagramView::staticMetaObject; }
    virtual DiagramView *diagramView() const { return nullptr; }
    // The generator configured from the settings and options; concrete panes then set the subject.
    virtual BaseDiagramGenerator *configuredDiagramGenerator();
    virtual Message realErrorForError(const Message &error) { return error; }
    virtual int zoomFittingMode() const { return DiagramView::FitWholeChart; }
    float minimumZoomFactor() const override { return 0.01f; }
    float maximumZoomFactor() const override { return 2.5f; }
    // Builds the chart again, fitted or with the root in the middle when asked.
    virtual void rebuildAndSizeToFit(bool sizeToFit);

    // The generator, made on first use with the description's context; kept for the pane's life.
    BaseDiagramGenerator *diagramGenerator() const;
    DiagramObjectsContainer *objectsContainer() const { return m_objectsContainer; }
    // Whether the program can open a chart editor for this pane's chart now.
    bool canEditGraphics() const;

    // The bottom bar's controls, for the bar and for tests.
    QSlider *zoomSlider() const { return m_zoomSlider; }
    ButtonBarButton *sizeToFitButton() const { return m_sizeToFitButton; }
    ButtonBarButton *editButton() const { return m_editButton; }
    ButtonBarPopUpButton *shareSheetPopupButton() const { return m_shareSheetPopupButton; }
    ButtonBarButton *backgroundOptionsButton() const { return m_backgroundOptionsButton; }
    ButtonBarButton *styleOptionsButton() const { return m_styleOptionsButton; }
    ButtonBarButton *languageButton() const { return m_languageButton; }
    ExternalViewWidget *languageWidget() const { return m_languageWidget; }
    // How many times the chart was built, for tests and benchmarks.
    int rebuildCount() const { return m_rebuildCount; }

    // Actions.
    void sizeToFit();
    // The style popover, its presenter made on first opening and kept for the pane's life.
    void openStyleOptions(QWidget *sender);
    DiagramStyleOptionsPresenter *styleOptionsPresenter() const { return m_styleOptionsPresenter; }
    ExternalViewWidget *styleOptionsWidget() const { return m_styleOptionsWidget; }
    void zoomSliderChanged();
    void selectLanguage(QWidget *sender);
    void editGraphics();
    // Keeps the chart as a saved chart under a name the user gives.
    void saveGraphics();
    void printGraphics();
    // The exports, each through its save panel as a sheet on the pane's window.
    void saveAsPNG();
    void saveAsPDF();
    // The background popover and its controller (for charts with backdrops; else none).
    void backgroundOptions(QWidget *sender);
    DiagramBackdropConfigurationController *backdropConfiguration();
    // Shares the chart as a PDF file; answers whether the service took it (else the user was told).
    bool performSharingService(ShareService *service);
    // Answers the share menu; the pane keeps it until the next one.
    QMenu *menuForButtonBarPopUpButton(ButtonBarPopUpButton *button) override;

    void updateBottomBarButtons();
    // The page setup of the pane's document changed.
    void printInfoChanged();

    // Pane hooks.
    QObject *optionsObject() const override;
    void optionsDidChangeForOptionsController(BaseOptionsController *controller) override;
    QVariant defaultValueForKey(const QString &key) const override;
    void preferenceValueForKeyHasBeenChanged(const QString &key) override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    int pathPaneBackgroundMode() const override { return 11; }
    static bool displayLoadingScreenPriorToOpen() { return true; }
    QObject *objectForPrinting() override;
    void teardown() override;

    // DiagramViewDelegateProtocol.
    void zoomFactorChanged() override;
    // Hover: the box of a person under the mouse comes to the front while the chart allows it.
    static constexpr double hoveredZPosition = 1000;
    virtual bool shouldBringDiagramObjectToFrontIfMouseOver(BaseDiagramObject *) const { return true; }
    void mouseHasEnteredDiagramObject(BaseDiagramObject *object) override;
    void mouseHasExitedDiagramObject(BaseDiagramObject *object) override;
    // A press on a line never becomes a click: it pans the chart.
    bool diagramObjectValidForMouseDown(BaseDiagramObject *object) override;
    // A click on a person's box opens the navigation popover at the mouse.
    void diagramObjectHasBeenClicked(BaseDiagramObject *object) override;
    ButtonsOptionsWidget *navigationPopover() const { return m_navigationPopover; }

    // The navigation popover's buttons; the sender's user data is the person.
    void editPersonClicked(ButtonsOptionsWidgetButton *sender);
    void treeChartClicked(ButtonsOptionsWidgetButton *sender);
    void fanChartClicked(ButtonsOptionsWidgetButton *sender);
    void ancestorChartClicked(ButtonsOptionsWidgetButton *sender);
    void descendantChartClicked(ButtonsOptionsWidgetButton *sender);
    void hourglassChartClicked(ButtonsOptionsWidgetButton *sender);
    void virtualTreeClicked(ButtonsOptionsWidgetButton *sender);
    // Shows the person in this pane when it can (a pane with a person list); false otherwise.
    virtual bool selectPersonInPane(Person *) { return false; }
    // The person charts zoom to their root; the base does not.
    virtual bool canZoomToRootObject() const { return false; }
    virtual void zoomToRootObjectFromTouchBar() { }

    // The Touch Bar: made on request and kept until the next rebuild asks for a new one.
    QObject *touchBar() const override;
    TouchBar *touchBarForSharing();
    void updateTouchBar();
    void teardownTouchBar();
    void zoomSliderForTouchBarChanged(double value);

    // The language interface file's outlets.
    QWidget *languageContentView() const { return m_languageContentView; }
    void setLanguageContentView(QWidget *view) { m_languageContentView = view; }
    QComboBox *languagePopupButton() const { return m_languagePopupButton; }
    void setLanguagePopupButton(QComboBox *button) { m_languagePopupButton = button; }
    QCheckBox *languageShouldReformatDatesButton() const { return m_languageShouldReformatDatesButton; }
    void setLanguageShouldReformatDatesButton(QCheckBox *button)
    {
        m_languageShouldReformatDatesButton = button;
    }

protected:
    void loadLanguageNib();
    void releaseLanguageNib();
    // The pane's name as its class gives it for the description (the window title, the editor's
    // proposed name).
    QString displayName() const;
    QWidget *windowForSheets() const;

private:
    void observePrintInfo(bool observe);
    TouchBar *makeTouchBar();
    // The person of a navigation button, after closing the popover.
    Person *personOfNavigationButton(ButtonsOptionsWidgetButton *sender);
    // Selects the person here when this pane shows the chart kind, or presents the kind for them.
    void showPersonInChart(ButtonsOptionsWidgetButton *sender, const char *paneClassName);
    void presentPaneForPerson(const QString &paneName, Person *person);

    mutable std::unique_ptr<BaseDiagramGenerator> m_diagramGenerator;
    QPointer<DiagramObjectsContainer> m_objectsContainer;
    QPointer<QSlider> m_zoomSlider;
    QPointer<ButtonBarButton> m_sizeToFitButton;
    QPointer<ButtonBarButton> m_editButton;
    QPointer<ButtonBarPopUpButton> m_shareSheetPopupButton;
    QPointer<ButtonBarButton> m_backgroundOptionsButton;
    QPointer<ButtonBarButton> m_styleOptionsButton;
    QPointer<ButtonBarButton> m_languageButton;
    QList<QPointer<QWidget>> m_zoomIcons;
    QPointer<QMenu> m_shareMenu;
    QPointer<QWidget> m_languageContentView;
    QPointer<QComboBox> m_languagePopupButton;
    QPointer<QCheckBox> m_languageShouldReformatDatesButton;
    QPointer<QWidget> m_languageNibRoot;
    QPointer<ExternalViewWidget> m_languageWidget;
    QPointer<DiagramStyleOptionsPresenter> m_styleOptionsPresenter;
    QPointer<ExternalViewWidget> m_styleOptionsWidget;
    QPointer<ButtonsOptionsWidget> m_navigationPopover;
    mutable QPointer<TouchBar> m_touchBar;
    QPointer<DiagramBackdropConfigurationController> m_backdropConfiguration;
    bool m_observesPrintInfo = false;
    int m_rebuildCount = 0;
};
