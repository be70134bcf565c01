#pragma once

#include "app/Controls/ExternalViewWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListView>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QVariantMap>

class BaseDiagramFunctionPaneController;
class BaseDiagramGenerator;
class QStandardItemModel;

namespace ChartBackdropKeys {
// Settings of a chart pane's backdrop, stored as the pane's other settings.
inline constexpr char EnableBackdropKey[] = "enableBackdrop";
inline constexpr char BackdropImageIdentifierKey[] = "backdropImageIdentifier";
inline constexpr char BackdropPaddingKey[] = "backdropPadding";
inline constexpr char BackdropOpacityKey[] = "backdropOpacity";
// The tint as colour text ("#rrggbb" or "#aarrggbb").
inline constexpr char BackdropTintColorKey[] = "backdropTintColor";
inline constexpr char BackdropBorderModeKey[] = "backdropBorderMode";
inline constexpr double DefaultPadding = 24;
inline constexpr double DefaultOpacity = 0.5;
inline constexpr char DefaultTint[] = "#ffffff";
} // namespace ChartBackdropKeys

// One entry of the list of backdrop images: a dictionary of the framework's list.
class BaseDiagramFunctionPaneControllerImageBrowserBackdropItem
{
public:
    explicit BaseDiagramFunctionPaneControllerImageBrowserBackdropItem(const QVariantMap &backdropDictionary);
    QVariantMap backdropDictionary() const { return m_backdropDictionary; }
    QString imagePath() const;
    // The last component of the image's path: the backdrop's identifier in the settings.
    QString identifierForPreferences() const;

private:
    QVariantMap m_backdropDictionary;
};

// The background popover of a chart pane: an icon browser over the backdrop images, the padding,
// opacity, tint and border of the backdrop, and buttons to add and remove the user's images and to
// reset the tint. Everything it changes is one of the pane's settings, so each change rebuilds the
// chart once. Made by the pane for charts that support backdrops.
class DiagramBackdropConfigurationController : public QObject
{
    Q_OBJECT
public:
    explicit DiagramBackdropConfigurationController(BaseDiagramFunctionPaneController *pane);
    ~DiagramBackdropConfigurationController() override;

    // Hands the pane's backdrop settings to a generator. An identifier no longer in the list gives
    // the generator no backdrop at all.
    static void setBackdropPropertiesForGenerator(
        const BaseDiagramFunctionPaneController *pane, BaseDiagramGenerator *generator);
    static QVariant defaultValueForKey(const QString &key);
    static bool isBackdropKey(const QString &key);

    QList<BaseDiagramFunctionPaneControllerImageBrowserBackdropItem> availableBackdropItems() const
    {
        return m_items;
    }
    // The first item with that identifier; none: -1.
    int backdropItemIndexForIdentifier(const QString &identifier) const;

    void availableBackdropsChanged();
    void imageBrowserSelectionDidChange();
    void backdropPreferenceKeyHasBeenChanged(const QString &key);
    // The popover, attached to the sender.
    void backgroundOptions(QWidget *sender);
    // Asks for an image file in an open panel, then adds it.
    void addUserBackdrop();
    // Adds the image of a file and chooses it; an unreadable file is refused with a message and
    // changes nothing. Answers whether it was added.
    bool addUserBackdropFromFile(const QString &path);
    void removeUserBackdrop();
    void resetTintColor();

    QWidget *configurationView() const { return m_view; }
    QListView *backdropImageBrowserView() const { return m_browser; }
    QPushButton *backdropDeleteButton() const { return m_deleteButton; }
    ExternalViewWidget *popover() const { return m_popover; }
    void teardown();

private:
    void buildView();
    void updateControls();
    QVariant value(const char *key) const;
    void setValue(const QVariant &value, const char *key);

    QPointer<BaseDiagramFunctionPaneController> m_pane;
    QList<BaseDiagramFunctionPaneControllerImageBrowserBackdropItem> m_items;
    QPointer<QWidget> m_view;
    QPointer<QListView> m_browser;
    QStandardItemModel *m_model = nullptr;
    QPointer<QCheckBox> m_enableBox;
    QPointer<QDoubleSpinBox> m_paddingField;
    QPointer<QSlider> m_opacitySlider;
    QPointer<QPushButton> m_tintButton;
    QPointer<QComboBox> m_borderPopup;
    QPointer<QPushButton> m_addButton;
    QPointer<QPushButton> m_deleteButton;
    QPointer<QPushButton> m_resetTintButton;
    QPointer<ExternalViewWidget> m_popover;
    bool m_updating = false;
    bool m_tornDown = false;
};
