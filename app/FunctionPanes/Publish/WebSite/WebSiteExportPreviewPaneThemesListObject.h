#pragma once

#include <QImage>
#include <QString>

// One entry of the web-site pane's themes list: the theme's name, its name in the user's language,
// and its picture with a soft shadow for the list.
class WebSiteExportPreviewPaneThemesListObject
{
public:
    WebSiteExportPreviewPaneThemesListObject(
        const QString &themeName, const QString &localizedName, const QImage &themeThumbnail);

    QString themeName() const { return m_themeName; }
    QString localizedThemeName() const { return m_localizedThemeName; }
    QImage themeThumbnail() const { return m_themeThumbnail; }
    void setThemeThumbnail(const QImage &thumbnail);
    QImage themeThumbnailWithShadow() const { return m_themeThumbnailWithShadow; }

private:
    void updateThemeThumbnailWithShadow();

    QString m_themeName;
    QString m_localizedThemeName;
    QImage m_themeThumbnail;
    QImage m_themeThumbnailWithShadow;
};
