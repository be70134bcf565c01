#pragma once

#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ButtonBarPopUpButtonDelegateProtocol.h"
#include "app/Controls/ZoomPopUpButton.h"
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/MainWindow/BaseOptionsFunctionPaneController.h"
#include "app/MainWindow/PaneLanguageControls.h"

#include "KinweaveCore/Reports/ReportControllerDelegateProtocol.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <memory>

class QIODevice;
class BaseReportGenerator;
class ButtonBarButton;
class ButtonBarPopUpButton;
class ButtonBarSpacer;
class ColorWell;
class ExternalViewWidget;
class QMenu;
class ShareService;
class TouchBar;

namespace ReportPaneKeys {
// The report options, settings of the pane under its name for saving.
inline constexpr char ZoomKey[] = "zoom";
inline constexpr char StyleIdentifierKey[] = "styleIdentifier";
inline constexpr char StyleFontScalingKey[] = "styleFontScaling";
inline constexpr char StyleLeftEmblemImageDataKey[] = "styleLeftEmblemImageData";
inline constexpr char StyleRightEmblemImageDataKey[] = "styleRightEmblemImageData";
// The language settings are the language popover's.
inline constexpr const char *LocalizationIdentifierKey = PaneLanguageControls::LocalizationIdentifierKey;
inline constexpr const char *LanguageShouldReformatDatesKey =
    PaneLanguageControls::LanguageShouldReformatDatesKey;
inline constexpr char IncludeCitationsKey[] = "includeCitations";
inline constexpr char PaginationUseSeparatePagesKey[] = "paginationUseSeparatePages";
inline constexpr char PageNumberEnabledKey[] = "pageBackgroundPageNumberEnabled";
inline constexpr char PageNumberAlignmentKey[] = "pageBackgroundPageNumberAlignment";
inline constexpr char PageNumberOpacityKey[] = "pageBackgroundPageNumberOpacity";
inline constexpr char BorderKey[] = "pageBackgroundBorder";
inline constexpr char BorderColorKey[] = "pageBackgroundBorderColor";
inline constexpr char TopOrnamentIdentifierKey[] = "pageBackgroundTopOrnamentIdentifier";
inline constexpr char BottomOrnamentIdentifierKey[] = "pageBackgroundBottomOrnamentIdentifier";
inline constexpr char TopOrnamentOpacityKey[] = "pageBackgroundTopOrnamentOpacity";
inline constexpr char BottomOrnamentOpacityKey[] = "pageBackgroundBottomOrnamentOpacity";
inline constexpr char WatermarkDataKey[] = "pageBackgroundWatermarkData";
inline constexpr char WatermarkOpacityKey[] = "pageBackgroundWatermarkOpacity";
inline constexpr char WatermarkSizeKey[] = "pageBackgroundWatermarkSize";
inline constexpr char WatermarkPositionKey[] = "pageBackgroundWatermarkPosition";
// Where the pane description keeps the part of the report last seen.
inline constexpr char LastVisibleReportViewRectKey[] = "lastVisibleReportViewRect";
// The interface files of the four option popovers.
inline constexpr char StylesNibName[] = "BaseReportFunctionPaneControllerStyles";
inline constexpr char PaginationNibName[] = "BaseReportFunctionPaneControllerPagination";
inline constexpr char LanguageNibName[] = "BaseReportFunctionPaneControllerLanguage";
inline constexpr char PageBackgroundNibName[] = "BaseReportFunctionPaneControllerPageBackground";
// The Touch Bar's items.
inline constexpr char TouchBarPrint[] = "print";
inline constexpr char TouchBarShare[] = "share";
inline constexpr char TouchBarShareScrubber[] = "shareScrubber";
} // namespace ReportPaneKeys

// The base of every report pane. It owns the pane's report generator (its options object), keeps
// the report options as settings of the pane, makes the report again when an option changes (the
// elements, the page background or nothing, as each option needs), offers the style, language,
// pagination and page-background popovers, brings the user back to the part of the report last seen
// and opens the editor of a database object named by a clicked element.
//
// The concrete panes answer reportGeneratorClass and reportView, and hand their subject (a person, a
// family) to the generator in configuredReportGenerator.
class BaseReportFunctionPaneController : public BaseOptionsFunctionPaneController,
                                         public ReportViewDelegateProtocol,
                                         public ReportControllerDelegateProtocol,
                                         public ButtonBarPopUpButtonDelegateProtocol
{
    Q_OBJECT
    Q_PROPERTY(QWidget *styleContentView MEMBER m_styleContentView)
    Q_PROPERTY(QWidget *languageContentView MEMBER m_languageContentView)
    Q_PROPERTY(QWidget *paginationContentView MEMBER m_paginationContentView)
    Q_PROPERTY(QWidget *pageBackgroundContentView MEMBER m_pageBackgroundContentView)
    Q_PROPERTY(QComboBox *stylePopupButton MEMBER m_stylePopupButton)
    Q_PROPERTY(QCheckBox *useTextualStyleButton MEMBER m_useTextualStyleButton)
    Q_PROPERTY(QLabel *styleLeftEmblemImageView MEMBER m_styleLeftEmblemImageView)
    Q_PROPERTY(QLabel *styleRightEmblemImageView MEMBER m_styleRightEmblemImageView)
    Q_PROPERTY(QPushButton *styleSelectLeftEmblemButton MEMBER m_styleSelectLeftEmblemButton)
    Q_PROPERTY(QPushButton *styleSelectRightEmblemButton MEMBER m_styleSelectRightEmblemButton)
    Q_PROPERTY(QPushButton *styleRemoveLeftEmblemButton MEMBER m_styleRemoveLeftEmblemButton)
    Q_PROPERTY(QPushButton *styleRemoveRightEmblemButton MEMBER m_styleRemoveRightEmblemButton)
    Q_PROPERTY(QSlider *styleFontScalingSlider MEMBER m_styleFontScalingSlider)
    Q_PROPERTY(QComboBox *languagePopupButton MEMBER m_languagePopupButton)
    Q_PROPERTY(QCheckBox *languageShouldReformatDatesButton MEMBER m_languageShouldReformatDatesButton)
    Q_PROPERTY(
        QCheckBox *paginationUseSeparatePagesCheckBoxButton MEMBER m_paginationUseSeparatePagesCheckBoxButton)
    Q_PROPERTY(QPushButton *paginationPageSetupButton MEMBER m_paginationPageSetupButton)
    Q_PROPERTY(QCheckBox *paginationPageNumberEnabledButton MEMBER m_paginationPageNumberEnabledButton)
    Q_PROPERTY(
        QComboBox *paginationPageNumberAlignmentPopupButton MEMBER m_paginationPageNumberAlignmentPopupButton)
    Q_PROPERTY(QSlider *paginationPageNumberOpacitySlider MEMBER m_paginationPageNumberOpacitySlider)
    Q_PROPERTY(QComboBox *pageBackgroundBorderPopupButton MEMBER m_pageBackgroundBorderPopupButton)
    Q_PROPERTY(ColorWell *pageBackgroundBorderColorWell MEMBER m_pageBackgroundBorderColorWell)
    Q_PROPERTY(QComboBox *pageBackgroundTopOrnamentPopupButton MEMBER m_pageBackgroundTopOrnamentPopupButton)
    Q_PROPERTY(
        QSlider *pageBackgroundTopOrnamentOpacitySlider MEMBER m_pageBackgroundTopOrnamentOpacitySlider)
    Q_PROPERTY(
        QComboBox *pageBackgroundBottomOrnamentPopupButton MEMBER m_pageBackgroundBottomOrnamentPopupButton)
    Q_PROPERTY(
        QSlider *pageBackgroundBottomOrnamentOpacitySlider MEMBER m_pageBackgroundBottomOrnamentOpacitySlider)
    Q_PROPERTY(QLabel *pageBackgroundWatermarkImageView MEMBER m_pageBackgroundWatermarkImageView)
    Q_PROPERTY(QPushButton *pageBackgroundSelectWatermarkImage MEMBER m_pageBackgroundSelectWatermarkImage)
    Q_PROPERTY(QPushButton *pageBackgroundDeleteWatermarkImage MEMBER m_pageBackgroundDeleteWatermarkImage)
    Q_PROPERTY(QSlider *pageBackgroundWatermarkOpacitySlider MEMBER m_pageBackgroundWatermarkOpacitySlider)
    Q_PROPERTY(QSlider *pageBackgroundWatermarkSizeSlider MEMBER m_pageBackgroundWatermarkSizeSlider)
    Q_PROPERTY(QComboBox *pageBackgroundWatermarkPositionPopupButton MEMBER
            m_pageBackgroundWatermarkPositionPopupButton)
public:
    // What a change of an option makes again.
    enum class Rebuild { Nothing, BackgroundOnly, ElementsAndBackground };
    struct OptionKey
    {
        const char *key;
        QVariant (*defaultValue)();
        Rebuild rebuild;
    };
    // The options every report pane has, with their defaults and what their change makes again.
    static const QList<OptionKey> &optionKeys();
    // What a change of any option makes again (options not listed: elements and background).
    static Rebuild rebuildForKey(const QString &key);

    // The zoom pop-up's steps, in percent.
    static const QList<int> &zoomSteps();

    explicit BaseReportFunctionPaneController(const FunctionPaneDescription &description);
    ~BaseReportFunctionPaneController() override;

    // Hooks for the concrete panes, with the base's answers.
    virtual std::unique_ptr<ReportGeneratorClass> reportGeneratorClass() const { return nullptr; }
    virtual ReportView *reportView() const { return nullptr; }
    virtual int maximumReportViewPageWidthForContinousPage() const { return 0; }
    virtual BaseReportGenerator *configuredReportGenerator();
    virtual void reportWillRebuild() { }

    // Made on first use with the pane's context; kept for the pane's life.
    BaseReportGenerator *reportGenerator() const;

    void startRebuild() { rebuildElements(true, true); }
    void rebuildElements(bool elements, bool pageBackgroundRendererProperties);
    // How many times the elements and the background were made, for tests.
    int elementRebuildCount() const { return m_elementRebuildCount; }
    int backgroundRebuildCount() const { return m_backgroundRebuildCount; }

    // The page setup of the pane's document changed.
    void printInfoChanged();

    // Pane hooks.
    QObject *optionsObject() const override;
    QVariant defaultValueForKey(const QString &key) const override;
    void preferenceValueForKeyHasBeenChanged(const QString &key) override;
    void optionsDidChangeForOptionsController(BaseOptionsController *controller) override;
    void prepareOptionPresenterForPresentation(OptionsPresenter *presenter) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    int pathPaneBackgroundMode() const override { return 601; }
    static bool displayLoadingScreenPriorToOpen() { return true; }
    unsigned horizontalPagination() const override { return 1; }
    unsigned verticalPagination() const override { return 1; }
    // A fresh report view laid out at once, holding its own copies; the caller owns it.
    QObject *objectForPrinting() override;
    void teardown() override;

    // ReportViewDelegateProtocol.
    void reportViewDidScroll(ReportView *view) override;
    // ReportControllerDelegateProtocol.
    void reportControllerDidClickOnElementWithAttribute(
        ReportController *controller, const QString &attribute, const QVariant &value) override;

    // Bar and popover actions.
    void zoomChanged();
    void selectStyle(QWidget *sender);
    void selectLanguage(QWidget *sender);
    void selectPagination(QWidget *sender);
    void selectPageBackground(QWidget *sender);
    void stylePopupChanged();
    void useTextualStyleButtonClicked();
    void selectLeftEmblem();
    void selectRightEmblem();
    void removeLeftEmblem();
    void removeRightEmblem();
    void fontScalingSliderChanged();
    void paginationChanged();
    void pageNumberEnabledChanged();
    void pageNumberAlignmentChanged();
    void pageNumberOpacityChanged();
    void openPageSetup();
    void pageBorderChanged();
    void pageBorderColorChanged();
    void topOrnamentChanged();
    void bottomOrnamentChanged();
    void topOrnamentOpacityChanged();
    void bottomOrnamentOpacityChanged();
    void selectWatermarkImage();
    void deleteWatermarkImage();
    void watermarkImageOpacityChanged();
    void watermarkImageSizeChanged();
    void watermarkImagePositionChanged();
    // What the open panels end in: the image of the file becomes the emblem or watermark; a file that
    // is no image changes nothing. Answers whether it was taken.
    bool takeLeftEmblemFromFile(const QString &path);
    bool takeRightEmblemFromFile(const QString &path);
    bool takeWatermarkFromFile(const QString &path);

    // The report's commands: the share menu (print, keep as a saved report, save as PDF, the
    // desktop's ways of sharing a PDF), the Touch Bar and opening the report editor.
    QMenu *menuForButtonBarPopUpButton(ButtonBarPopUpButton *button) override;
    void printReport();
    void saveReport();
    void saveAsPDF();
    bool performSharingService(ShareService *service);
    void editReport();
    // Whether the view shows any element: the commands work only then.
    bool hasReportElements() const;
    // The report as PDF, made anew from the database and paged by the page setup, whatever the
    // view shows; none (and why) when it cannot be made.
    QByteArray reportPDFData(Message *error = nullptr);
    // The same PDF written to the device page after page; false (and why) when it cannot be made.
    bool writeReportPDF(QIODevice *device, Message *error = nullptr);
    // What the save panel's OK does: writes the PDF atomically, or says why not.
    bool writePDFToPath(const QString &path);
    // The report's name, as the pane shows it: the proposed name of every saved and shared file.
    QString displayName() const;
    void updateBottomBarButtons();
    QObject *touchBar() const override;
    TouchBar *touchBarForSharing();
    void updateTouchBar();

    // For the bar and for tests.
    ButtonBarButton *editButton() const { return m_editButton; }
    ButtonBarPopUpButton *shareSheetPopupButton() const { return m_shareSheetPopupButton; }
    QComboBox *zoomPopupButton() const { return m_zoomPopupButton; }
    ButtonBarButton *styleButton() const { return m_styleButton; }
    ButtonBarButton *languageButton() const { return m_languageButton; }
    ButtonBarButton *paginationButton() const { return m_paginationButton; }
    ButtonBarButton *pageBackgroundButton() const { return m_pageBackgroundButton; }
    ExternalViewWidget *openPopover() const { return m_popover; }
    QWidget *styleContentView() const { return m_styleContentView; }
    QWidget *languageContentView() const { return m_languageContentView; }
    QWidget *paginationContentView() const { return m_paginationContentView; }
    QWidget *pageBackgroundContentView() const { return m_pageBackgroundContentView; }
    QImage styleLeftEmblemImage() const { return m_styleLeftEmblemImage; }
    QImage styleRightEmblemImage() const { return m_styleRightEmblemImage; }
    QImage pageBackgroundWatermark() const { return m_pageBackgroundWatermark; }

protected:
    // Loads the four popovers' interface files once and fills their controls from the settings.
    void loadOptionInterfaces();

private:
    void observePrintInfo(bool observe);
    void showPopover(QWidget *content, QWidget *sender, QWidget *fallbackAnchor);
    void fillStyleControls();
    void fillPaginationControls();
    void fillPageBackgroundControls();
    void updateEmblemControls();
    void updateWatermarkControls();
    void chooseImageFile(const std::function<void(const QString &)> &take);
    bool takeImageFromFile(const QString &path, QImage *image, const char *key, QLabel *view);
    void applyPageBackground(bool afterGeneration);
    std::optional<QPageLayout> documentPrintInfo() const;
    QWidget *windowForSheets() const;
    void tellFailure(const char *messageKey, const QString &informative);
    void addCommandButtons(ButtonBar *bar);
    void teardownCommands();
    float floatValue(const char *key) const;

    mutable std::unique_ptr<BaseReportGenerator> m_reportGenerator;
    QImage m_styleLeftEmblemImage;
    QImage m_styleRightEmblemImage;
    QImage m_pageBackgroundWatermark;
    QList<QPointer<QWidget>> m_nibRoots;
    bool m_interfacesLoaded = false;
    bool m_observesPrintInfo = false;
    int m_elementRebuildCount = 0;
    int m_backgroundRebuildCount = 0;
    QPointer<ExternalViewWidget> m_popover;
    QPointer<ZoomPopUpButton> m_zoomPopupButton;
    QPointer<ButtonBarButton> m_styleButton;
    QPointer<ButtonBarButton> m_languageButton;
    QPointer<ButtonBarButton> m_paginationButton;
    QPointer<ButtonBarButton> m_pageBackgroundButton;
    QPointer<ButtonBarButton> m_editButton;
    QPointer<ButtonBarSpacer> m_centreSpacer;
    QPointer<ButtonBarSpacer> m_leftSpacer;
    QPointer<ButtonBarPopUpButton> m_shareSheetPopupButton;
    QPointer<QMenu> m_shareMenu;
    mutable QPointer<TouchBar> m_touchBar;

    // Outlets of the interface files.
    QWidget *m_styleContentView = nullptr;
    QWidget *m_languageContentView = nullptr;
    QWidget *m_paginationContentView = nullptr;
    QWidget *m_pageBackgroundContentView = nullptr;
    QComboBox *m_stylePopupButton = nullptr;
    QCheckBox *m_useTextualStyleButton = nullptr;
    QLabel *m_styleLeftEmblemImageView = nullptr;
    QLabel *m_styleRightEmblemImageView = nullptr;
    QPushButton *m_styleSelectLeftEmblemButton = nullptr;
    QPushButton *m_styleSelectRightEmblemButton = nullptr;
    QPushButton *m_styleRemoveLeftEmblemButton = nullptr;
    QPushButton *m_styleRemoveRightEmblemButton = nullptr;
    QSlider *m_styleFontScalingSlider = nullptr;
    QComboBox *m_languagePopupButton = nullptr;
    QCheckBox *m_languageShouldReformatDatesButton = nullptr;
    QCheckBox *m_paginationUseSeparatePagesCheckBoxButton = nullptr;
    QPushButton *m_paginationPageSetupButton = nullptr;
    QCheckBox *m_paginationPageNumberEnabledButton = nullptr;
    QComboBox *m_paginationPageNumberAlignmentPopupButton = nullptr;
    QSlider *m_paginationPageNumberOpacitySlider = nullptr;
    QComboBox *m_pageBackgroundBorderPopupButton = nullptr;
    ColorWell *m_pageBackgroundBorderColorWell = nullptr;
    QComboBox *m_pageBackgroundTopOrnamentPopupButton = nullptr;
    QSlider *m_pageBackgroundTopOrnamentOpacitySlider = nullptr;
    QComboBox *m_pageBackgroundBottomOrnamentPopupButton = nullptr;
    QSlider *m_pageBackgroundBottomOrnamentOpacitySlider = nullptr;
    QLabel *m_pageBackgroundWatermarkImageView = nullptr;
    QPushButton *m_pageBackgroundSelectWatermarkImage = nullptr;
    QPushButton *m_pageBackgroundDeleteWatermarkImage = nullptr;
    QSlider *m_pageBackgroundWatermarkOpacitySlider = nullptr;
    QSlider *m_pageBackgroundWatermarkSizeSlider = nullptr;
    QComboBox *m_pageBackgroundWatermarkPositionPopupButton = nullptr;
};
