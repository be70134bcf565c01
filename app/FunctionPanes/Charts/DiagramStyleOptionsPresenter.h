#pragma once

#include "app/Controls/FontSelectorView.h"
#include "app/MainWindow/OptionsPresenter.h"

#include "platform/KeyValueCoding.h"

#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QVariantMap>

#include <optional>

class BaseDiagramGenerator;

namespace ChartStyleKeys {
// The kinds of chart object a chart keeps style settings for, in the order the popover shows them.
inline constexpr char PersonBoxKind[] = "diagramPersonBoxObject";
inline constexpr char ShapeLineKind[] = "diagramShapeLineObject";
inline constexpr char FanPersonKind[] = "fanDiagramPersonObject";
inline constexpr char TimelinePersonKind[] = "timelineDiagramPersonObject";
inline constexpr char StyleSetting[] = "style";
inline constexpr char ColoringSetting[] = "coloring";
inline constexpr char ShadowSetting[] = "shadow";
inline constexpr char BackgroundModeSetting[] = "backgroundMode";
inline constexpr char BaseFontStringSetting[] = "baseFontString";
// The option the whole dictionary is written back under.
inline constexpr char ConfigurationDictionariesOption[] = "diagramObjectConfigurationDictionaries";
// The interface name the chart panes and books hand the presenter.
inline constexpr char NibName[] = "BaseDiagramStyleOptionsViews";
} // namespace ChartStyleKeys

// A chart's style settings for controls that read and write them at "content.<kind>.<setting>".
// It holds its own copy of the settings; every write is announced with settingDidChange.
class DiagramObjectConfigurationsController : public QObject, public KeyValueCoding
{
    Q_OBJECT
public:
    explicit DiagramObjectConfigurationsController(QObject *parent = nullptr);

    QVariantMap content() const { return m_content; }
    void setContent(const QVariantMap &content);
    QVariant settingOfKind(const QString &kind, const QString &key) const;
    void setSettingOfKind(const QVariant &value, const QString &kind, const QString &key);

    QVariant valueForUndefinedKey(const QString &key) const override;
    QObject *asQObject() override { return this; }

signals:
    void settingDidChange(const QString &kind, const QString &key);

private:
    class Node;
    QVariantMap m_content;
    Node *m_contentNode = nullptr;
    QHash<QString, Node *> m_kindNodes;
};

// One entry of the person-box style gallery.
class DiagramStyleOptionsPresenterDiagramPersonBoxObjectImageBrowserPreviewItem
{
public:
    int style = 0;
    QImage image;
    QString title;
    static QString imageUIDForStyle(int style);
    QString imageUID() const { return imageUIDForStyle(style); }
    const QImage &imageRepresentation() const { return image; }
    QString imageTitle() const { return title; }
};

// One entry of the fan background-mode gallery. Its previews are keyed apart from the person-box
// styles, so that a cache both galleries share never hands one gallery the other's picture.
class DiagramStyleOptionsPresenterDiagramFanDiagramObjectImageBrowserPreviewItem
{
public:
    int backgroundMode = 0;
    QImage image;
    QString title;
    static QString imageUIDForBackgroundMode(int mode);
    QString imageUID() const { return imageUIDForBackgroundMode(backgroundMode); }
    const QImage &imageRepresentation() const { return image; }
    QString imageTitle() const { return title; }
};

// The style popover of a chart: one section per kind of chart object the chart's generator keeps
// settings for (person boxes, lines, fan segments, timeline bars, in that order), each with its
// galleries, fonts and pop-ups. Every change writes the whole settings dictionary back through the
// options controller, whose owner saves it and builds the chart again.
class DiagramStyleOptionsPresenter : public OptionsPresenter
{
    Q_OBJECT
public:
    // Whether the generator has any setting this popover edits (the pane offers its button only then).
    static bool diagramStyleOptionsPresenterNecessaryForGenerator(const BaseDiagramGenerator *generator);

    // The options controller's options object is the chart's generator.
    DiagramStyleOptionsPresenter(BaseOptionsController *optionsController, const QString &nibName);
    ~DiagramStyleOptionsPresenter() override;

    // The popover's view, made on the first call.
    QWidget *styleOptionsView();
    void nibDidLoad() override;

    BaseDiagramGenerator *generator() const;
    DiagramObjectConfigurationsController *diagramObjectConfigurationsController() const
    {
        return m_configurationsController;
    }

    // The sections and their controls (null when the chart has no such kind).
    QWidget *personDiagramObjectConfigigurationView() const { return m_personBoxView; }
    QWidget *shapeLineDiagramObjectConfigigurationView() const { return m_shapeLineView; }
    QWidget *fanDiagramPersonObjectConfigigurationView() const { return m_fanPersonView; }
    QWidget *timelineDiagramPersonObjectConfigigurationView() const { return m_timelinePersonView; }
    QComboBox *lineStylesPopupButton() const { return m_lineStylesPopupButton; }
    QListWidget *personBoxStylesImageBrowserView() const { return m_personBoxStylesImageBrowserView; }
    FontSelectorView *personBoxFontSelectorView() const { return m_personBoxFontSelectorView; }
    QComboBox *personBoxColoringPopupButton() const { return m_personBoxColoringPopupButton; }
    QComboBox *personBoxShadowPopupButton() const { return m_personBoxShadowPopupButton; }
    FontSelectorView *fanDiagramPersonObjectFontSelectorView() const { return m_fanFontSelectorView; }
    QComboBox *fanDiagramPersonObjectColoringPopupButton() const { return m_fanColoringPopupButton; }
    QListWidget *fanDiagramBackgroundModesImageBrowserView() const
    {
        return m_fanBackgroundModesImageBrowserView;
    }
    FontSelectorView *timelineDiagramPersonObjectFontSelectorView() const
    {
        return m_timelineFontSelectorView;
    }

    // The galleries' data.
    int numberOfItemsInImageBrowser(const QListWidget *browser) const;
    std::optional<DiagramStyleOptionsPresenterDiagramPersonBoxObjectImageBrowserPreviewItem>
    personBoxItemAtIndex(int index) const;
    std::optional<DiagramStyleOptionsPresenterDiagramFanDiagramObjectImageBrowserPreviewItem> fanItemAtIndex(
        int index) const;
    // Writes the value picked in a gallery, when it differs from the stored one.
    void imageBrowserSelectionDidChange(QListWidget *browser);

    void updateControlsForChangedAlignModeInFractalAncestorDiagram();
    bool handleGeneratorSpecificFunctionForChangedKey(const QString &key);

private:
    void loadDiagramObjectConfigurationsAndAppendToOptionsView();
    QWidget *makePersonBoxSection();
    QWidget *makeShapeLineSection();
    QWidget *makeFanPersonSection();
    QWidget *makeTimelinePersonSection();
    QListWidget *makeGallery(const QString &name);
    void reloadGallery(QListWidget *browser);
    void selectStoredValueInGallery(QListWidget *browser);
    // A pop-up of the menu's values bound to a setting of a kind.
    void bindPopUp(QComboBox *popUp, QMenu *menu, const QString &kind, const QString &key);
    void bindFontSelector(FontSelectorView *selector, const QString &kind);
    void writeConfigurationsBack();
    void initGeneratorSpecificActions();
    void teardownGeneratorSpecificActions();

    DiagramObjectConfigurationsController *m_configurationsController = nullptr;
    QPointer<QWidget> m_personBoxView;
    QPointer<QWidget> m_shapeLineView;
    QPointer<QWidget> m_fanPersonView;
    QPointer<QWidget> m_timelinePersonView;
    QPointer<QComboBox> m_lineStylesPopupButton;
    QPointer<QListWidget> m_personBoxStylesImageBrowserView;
    QPointer<FontSelectorView> m_personBoxFontSelectorView;
    QPointer<QComboBox> m_personBoxColoringPopupButton;
    QPointer<QComboBox> m_personBoxShadowPopupButton;
    QPointer<FontSelectorView> m_fanFontSelectorView;
    QPointer<QComboBox> m_fanColoringPopupButton;
    QPointer<QListWidget> m_fanBackgroundModesImageBrowserView;
    QPointer<FontSelectorView> m_timelineFontSelectorView;
    QPointer<QObject> m_observedObject;
    QMetaObject::Connection m_alignModeConnection;
    bool m_writingBack = false;
};
