#include "app/Controls/DateCheckSupport.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QPainter>

namespace DateCheckSupport {

bool isValidDateText(const QString &text)
{
    return text.isEmpty() || DateParser::dateFromString(text).isValid();
}

QRectF rectForAlertSign(const QSizeF &fieldSize)
{
    return QRectF(fieldSize.width() - 18, 0, 14, fieldSize.height());
}

void drawAlertSign(QPainter *painter, const QRectF &rect)
{
    const QImage image = BRDrawing_ImagesHelper::imageNamed(QString::fromUtf8(alertImageName));
    if (image.isNull())
        return;
    const QRectF fitted = BRDrawing_GeometryHelper::fittedRectInBounds(rect, QSizeF(image.size()));
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(fitted, image);
    painter->restore();
}

QString warningToolTip()
{
    return ApplicationTexts::mainTableText(QStringLiteral("_DateCheckTextField_WarningTooltip"));
}

} // namespace DateCheckSupport
