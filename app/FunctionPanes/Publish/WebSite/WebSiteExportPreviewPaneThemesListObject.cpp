/*
 * Keeps a theme's shadowed picture in step with its plain one. The constructor and
 * setThemeThumbnail both end in updateThemeThumbnailWithShadow, which draws through an off-screen
 * graphics scene, so the getter merely hands out the stored result. The QPixmap in that step needs
 * the GUI thread and a running application.
 */
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPaneThemesListObject.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

WebSiteExportPreviewPaneThemesListObject::WebSiteExportPreviewPaneThemesListObject(
    const QString &themeName, const QString &localizedName, const QImage &themeThumbnail)
    : m_themeName(themeName)
    , m_localizedThemeName(localizedName)
{
    setThemeThumbnail(themeThumbnail);
}

void WebSiteExportPreviewPaneThemesListObject::setThemeThumbnail(const QImage &thumbnail)
{
    m_themeThumbnail = thumbnail;
    updateThemeThumbnailWithShadow();
}

void WebSiteExportPreviewPaneThemesListObject::updateThemeThumbnailWithShadow()
{
    // Cleared first, so that a null thumbnail leaves no shadowed picture of the one before.
    m_themeThumbnailWithShadow = QImage();
    if (m_themeThumbnail.isNull())
        return;
    // 27 points of room on every side for a black shadow, offset (4, -4), blur 24.
    QImage shadowed(
        m_themeThumbnail.width() + 54, m_themeThumbnail.height() + 54, QImage::Format_ARGB32_Premultiplied);
    shadowed.fill(Qt::transparent);
    QGraphicsScene scene;
    auto *item = scene.addPixmap(QPixmap::fromImage(m_themeThumbnail));
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setColor(QColor(0, 0, 0, 160));
    shadow->setOffset(4, 4);
    shadow->setBlurRadius(24);
    item->setGraphicsEffect(shadow);
    // A 100 by 80 thumbnail gives a 154 by 134 image with the picture's corner at (27, 27).
    item->setPos(27, 27);
    QPainter painter(&shadowed);
    scene.render(&painter, QRectF(0, 0, shadowed.width(), shadowed.height()),
        QRectF(0, 0, shadowed.width(), shadowed.height()));
    painter.end();
    m_themeThumbnailWithShadow = shadowed;
}
