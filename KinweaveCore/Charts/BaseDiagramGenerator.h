#pragma once

#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Support/Message.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class BaseDiagramObject;
class BaseOptionsController;
class DiagramObjectsContainer;
class DiagramShapeLineDockingConnectionObject;
class DiagramShapeLineObject;
class Event;
class LocalizationManager;
class ManagedObjectContext;
class Person;

namespace DiagramGeneratorKeys {
// Options every chart reads from its options controller.
inline constexpr char EnabledEventIdentifiersOption[] = "enabledEventIdentifiers";
inline constexpr char ShowHeaderTitleOption[] = "showHeaderTitle";
inline constexpr char ShowHeaderDateOption[] = "showHeaderDate";
inline constexpr char DiagramObjectConfigurationDictionariesOption[] =
    "diagramObjectConfigurationDictionaries";
// The kinds of chart object the style settings are kept for, and their settings.
inline constexpr char PersonBoxConfigurationKind[] = "diagramPersonBoxObject";
inline constexpr char ShapeLineConfigurationKind[] = "diagramShapeLineObject";
inline constexpr char StyleSetting[] = "style";
inline constexpr char ColoringSetting[] = "coloring";
inline constexpr char ShadowSetting[] = "shadow";
inline constexpr char BaseFontStringSetting[] = "baseFontString";
inline constexpr char ColorSetting[] = "color";
inline constexpr char LineWidthSetting[] = "lineWidth";
// The table of the generators' messages.
inline constexpr char TextTable[] = "CoreDiagrams";
} // namespace DiagramGeneratorKeys

// The base of every chart generator: it is the options object of its chart pane, reads its options
// from an options controller, and builds the chart into a container, replacing what was there.
//
// A generator class answers as static members what is asked before a generator exists (see
// DiagramGeneratorClass): supportsBackdrop, supportsLocalization and diagramNameKey, the key of its
// name in the output texts.
class BaseDiagramGenerator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showHeaderTitle READ showHeaderTitle WRITE setShowHeaderTitle)
    Q_PROPERTY(bool showHeaderDate READ showHeaderDate WRITE setShowHeaderDate)
    Q_PROPERTY(
        QStringList enabledEventIdentifiers READ enabledEventIdentifiers WRITE setEnabledEventIdentifiers)
public:
    explicit BaseDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);
    ~BaseDiagramGenerator() override;

    static bool supportsBackdrop() { return false; }
    static bool supportsLocalization() { return true; }
    // The events a chart shows until the user chooses others.
    static QStringList standardEvents();

    ManagedObjectContext *managedObjectContext() const;
    // The charts of the whole database are given the pane's context before each build.
    void setContext(ManagedObjectContext *context);

    // The chart's name in its language.
    virtual QString diagramName() const = 0;
    // Reads the options; every option without a value keeps the generator's default.
    virtual void configureWithOptionsController(BaseOptionsController *controller);
    // Replaces the container's objects with the chart; answers an empty message on success, else what
    // went wrong (the container may then hold part of a chart, or nothing).
    virtual Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) = 0;
    // How the chart editor first lays the chart onto pages: filling the pages across and taking as
    // many rows down as it needs (charts that grow downwards or are tall), or within the pages asked
    // for.
    virtual bool updatePaginationToFitXAndIncreaseYPagesWhenFirstStartEditing() const { return false; }
    // The title and date above the chart, as the options ask, then the backdrop behind it all.
    void addTitleToDiagramObjectsContainer(DiagramObjectsContainer *container);
    // The object the chart is about (the root person's box); none before a build or after a failed
    // one.
    BaseDiagramObject *rootObject() const { return m_rootObject; }

    QString headerTitle() const { return m_headerTitle; }
    void setHeaderTitle(const QString &title) { m_headerTitle = title; }
    bool showHeaderTitle() const { return m_showHeaderTitle; }
    void setShowHeaderTitle(bool show) { m_showHeaderTitle = show; }
    bool showHeaderDate() const { return m_showHeaderDate; }
    void setShowHeaderDate(bool show) { m_showHeaderDate = show; }

    // The language of the chart's texts and whether its dates are written again in it.
    QString localizationIdentifier() const;
    void setLocalizationIdentifier(const QString &identifier);
    const LocalizationManager *localizationManager() const { return m_localizationManager.get(); }
    bool shouldReformatAllDatesToLocalized() const { return m_reformatDates; }
    void setShouldReformatAllDatesToLocalized(bool reformat) { m_reformatDates = reformat; }

    QStringList enabledEventIdentifiers() const { return m_enabledEventIdentifiers; }
    void setEnabledEventIdentifiers(const QStringList &identifiers)
    {
        m_enabledEventIdentifiers = identifiers;
    }

    // Style settings by kind of chart object ("diagramPersonBoxObject" → {"style": 1, …}). Only the
    // kinds the chart draws are kept: stored settings are laid over the chart's own defaults, so a
    // kind the chart does not draw never comes in and every kind it draws is always there.
    QVariantMap diagramObjectConfigurationDictionaries() const { return m_configurations; }
    void setDiagramObjectConfigurationDictionaries(const QVariantMap &configurations);

    // The backdrop: a picture behind the chart, for the generators that draw one (drawsBackdrop).
    // Without a readable image there is no backdrop, enabled or not.
    virtual bool drawsBackdrop() const { return supportsBackdrop(); }
    bool enableBackdrop() const { return m_enableBackdrop; }
    void setEnableBackdrop(bool enable) { m_enableBackdrop = enable; }
    QString pathToBackdropImage() const { return m_backdropImagePath; }
    void setPathToBackdropImage(const QString &path);
    double backdropPadding() const { return m_backdropPadding; }
    void setBackdropPadding(double padding);
    double backdropOpacity() const { return m_backdropOpacity; }
    void setBackdropOpacity(double opacity);
    QColor backdropTintingPlatformColor() const { return m_backdropTint; }
    void setBackdropTintingPlatformColor(const QColor &color);
    int backdropBorderMode() const { return m_backdropBorderMode; }
    void setBackdropBorderMode(int mode) { m_backdropBorderMode = mode; }

protected:
    void setRootObject(BaseDiagramObject *object) { m_rootObject = object; }
    // Helpers for the generators.
    QString localizedText(const char *key) const;
    // The lowest place a chart archive keeps.
    static constexpr double backdropZPosition = -9999;
    // An event's date as the chart writes it.
    QString dateOfEvent(const Event *event) const;
    // The line of an event in a person box: the type's abbreviation (or name), the date and the
    // place; empty when the event has neither date nor place.
    QString textOfEvent(const Event *event) const;
    // A person's box with the name and the rows of the enabled events (the person's own, then those
    // of the family given, which the person shares with a partner), styled by the settings.
    DiagramPersonBoxObject *newPersonBox(Person *person, const QList<const Event *> &familyEvents = {}) const;
    // The same for a box made by the caller (a box of a kind of its own).
    void fillPersonBox(DiagramPersonBoxObject *box, const QList<const Event *> &familyEvents = {}) const;
    // A line styled by the settings, and one that joins boxes and follows them.
    DiagramShapeLineObject *newLine() const;
    DiagramShapeLineDockingConnectionObject *newDockingLine() const;
    void applyLineSettings(DiagramShapeLineObject *line) const;
    QVariantMap configurationOfKind(const char *kind) const;
    // The chart draws objects of the kind, with these settings until the user chooses others; an
    // empty dictionary takes the kind away.
    void setDefaultConfigurationOfKind(const char *kind, const QVariantMap &settings);
    // The font text a kind's font setting starts with.
    static QString defaultFontStringOfSize(double size);

private:
    void addHeaderToDiagramObjectsContainer(DiagramObjectsContainer *container);
    void addBackdropToDiagramObjectsContainer(DiagramObjectsContainer *container);

    QPointer<ManagedObjectContext> m_context;
    QPointer<BaseDiagramObject> m_rootObject;
    QString m_headerTitle;
    bool m_showHeaderTitle = true;
    bool m_showHeaderDate = false;
    std::shared_ptr<const LocalizationManager> m_localizationManager;
    bool m_reformatDates = false;
    QStringList m_enabledEventIdentifiers;
    QVariantMap m_configurations;
    QVariantMap m_defaultConfigurations;
    bool m_enableBackdrop = false;
    QString m_backdropImagePath;
    QImage m_backdropImage; // read once per path
    double m_backdropPadding = 24;
    double m_backdropOpacity = 0.5;
    QColor m_backdropTint = Qt::white;
    int m_backdropBorderMode = 0;
};
