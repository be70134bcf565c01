/*
 * Paints a picture at half its pixel size with one embossed line of text below it, both centred
 * across the widget. The picture's rectangle is worked out first and the text's position follows
 * from it.
 */
#include "app/FunctionPanes/Publish/WebSiteHosting/WebSiteExportKWVInstructionsView.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

#include <QPainter>

WebSiteExportKWVInstructionsView::WebSiteExportKWVInstructionsView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("instructionView"));
}

void WebSiteExportKWVInstructionsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage image =
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("WebSiteExport_NoTreesInstructionsImage"));
    // A 600 by 400 image is drawn at 300 by 200. If that is too wide or too high for the widget,
    // it shrinks to fit with its proportions kept.
    QSizeF size = QSizeF(image.size()) / 2.0;
    if (size.width() > width() || size.height() > height())
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    // Centred, then moved up to leave room for the text below (the screen's y grows downwards).
    QRectF imageRect(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size);
    // Taken before the picture moves up, so the text begins 96 below the moved picture. A picture
    // 300 wide leaves 700 for the text.
    const QRectF textRect(imageRect.left() - 200, imageRect.bottom() - 96 + 96, imageRect.width() + 400, 64);
    imageRect.translate(0, -96);
    painter.drawImage(imageRect, image);
    QFont font = this->font();
    font.setPointSizeF(14);
    painter.setFont(font);
    const QString message = L("CoreWebSiteExport", "_WebSiteExport_KWVNoTreesInstructionsView_Message");
    // An embossed line: a light copy one point below, the text above it at 60 % black.
    painter.setPen(QColor(255, 255, 255, 153));
    painter.drawText(textRect.translated(0, 1), Qt::AlignHCenter | Qt::AlignTop, message);
    painter.setPen(QColor(0, 0, 0, 153));
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, message);
}
