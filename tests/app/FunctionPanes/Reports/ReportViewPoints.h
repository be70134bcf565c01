/*
 * Finds a place to click for an object by moving each page's pieces to the page's position in the
 * view and probing them on a grid with the view's own hit test.
 */
#pragma once

#include "app/FunctionPanes/Reports/ReportView.h"

#include "KinweaveCore/Reports/ReportController.h"

#include <QPoint>

namespace ReportPaneTest {

// Where on the view the report names the object: a point whose click answers its ID.
inline QPoint pointNaming(ReportView *view, const QString &objectID)
{
    const QList<QRect> pages = view->pageRects();
    ReportController *controller = view->reportController();
    for (int page = 0; page < pages.size(); ++page) {
        for (const ReportPagePiece &piece : controller->piecesOfPage(page)) {
            const QRectF rect = piece.rect.translated(pages.at(page).topLeft());
            // Steps of 3, starting 1 inside the edge: a piece from 10 to 20 is probed at 11, 14
            // and 17.
            for (qreal y = rect.top() + 1; y < rect.bottom(); y += 3) {
                for (qreal x = rect.left() + 1; x < rect.right(); x += 3) {
                    QList<QVariantMap> attributes;
                    view->findElementAtViewLocation(QPointF(x, y), &attributes);
                    for (const QVariantMap &attribute : attributes) {
                        if (attribute.value(QLatin1String(ReportElementKeys::ObjectIDAttribute)).toString()
                            == objectID)
                            return QPoint(int(x), int(y));
                    }
                }
            }
        }
    }
    // No probe met the ID; check for this point before clicking.
    return QPoint(-1, -1);
}

} // namespace ReportPaneTest
