#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QVariantList>
#include <QVariantMap>

#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include <QGroupBox>
#include <QPushButton>

class WebSiteExportPreviewPane;
class WebSiteExportPropertyView;

// The properties of the web site's current theme, one titled box per group and one editor per
// property, laid out once from the editors' own sizes. Every change goes into the themes manager's
// current values and refreshes the preview. Made anew at every opening of the pane's popover.
class WebSiteExportPropertiesViewController : public QObject
{
    Q_OBJECT
public:
    WebSiteExportPropertiesViewController(
        WebSiteExportThemesManager *themesManager, WebSiteExportPreviewPane *previewPane);
    ~WebSiteExportPropertiesViewController() override;

    // The built view; none when the theme has no properties.
    QWidget *view() const { return m_view; }
    // Builds the view of the groups (the theme's, or any given); none for no groups.
    QWidget *PropertiesView(const QVariantList &groups);

    struct GroupRecord
    {
        QPointer<QGroupBox> groupBox;
        QPointer<QWidget> contentView;
        QList<QPointer<WebSiteExportPropertyView>> propertyViews;
    };
    qreal boxContentViewHeightForGroupViewDictionary(const GroupRecord &group) const;
    // The content height of a box holding editors of these heights.
    static qreal boxContentViewHeightForEditorHeights(const QList<qreal> &heights);

    void resetToThemeDefaults();
    void propertyChangedForKey(const QString &key, const QVariant &value);
    // The property goes back to having no value of the user's.
    void propertyRemovedForKey(const QString &key);

    qreal controlWidth() const { return m_controlWidth; }
    qreal propertyNameToControlSpacing() const { return m_propertyNameToControlSpacing; }
    qreal maxPropertyViewWidth() const { return m_maxPropertyViewWidth; }
    qreal neededTotalHeight() const { return m_neededTotalHeight; }
    WebSiteExportPreviewPane *webSiteExportPreviewPane() const { return m_previewPane; }
    WebSiteExportThemesManager *webSiteExportThemesManager() const { return m_themesManager; }
    const QList<QPointer<WebSiteExportPropertyView>> &allPropertyViews() const { return m_allPropertyViews; }
    const QList<GroupRecord> &groupRecords() const { return m_groups; }
    QPushButton *resetButton() const { return m_resetButton; }

    static constexpr qreal border = 5;
    static constexpr qreal groupSpacing = 10;
    static constexpr qreal propertySpacing = 5;
    static constexpr qreal boxContentViewMargin = 5;

private:
    QPointer<WebSiteExportThemesManager> m_themesManager;
    QPointer<WebSiteExportPreviewPane> m_previewPane;
    QPointer<QWidget> m_view;
    QPointer<QPushButton> m_resetButton;
    QList<QPointer<WebSiteExportPropertyView>> m_allPropertyViews;
    QList<GroupRecord> m_groups;
    qreal m_propertyNameToControlSpacing = 10;
    qreal m_controlWidth = 100;
    qreal m_maxPropertyViewWidth = 0;
    qreal m_neededTotalHeight = 0;
};
