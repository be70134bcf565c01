/*
 * Turns the fields of a found coordinate into what a result row displays, such as an icon, a
 * formatted population and a tidied list of names, using functions that keep no state.
 */
#include "app/FunctionPanes/View/Maps/CoordinateProposals.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Geo/FindCoordinatesWrapper.h"

#include "platform/Localization.h"

#include <QLocale>
#include <QPixmap>
#include <QStringList>

namespace CoordinateProposals {

QString sourceIconName(const FoundCoordinate &found)
{
    // The database flag is tested first, so it decides when both flags are set.
    if (found.isFromLocalDatabase)
        return QStringLiteral("CoordinatesWidgetFromDatabase");
    return found.isFromService ? QStringLiteral("CoordinatesWidgetFromGeocoder")
                               : QStringLiteral("CoordinatesWidgetFromKinweave");
}

QIcon icon(const QString &imageName)
{
    const QImage image = BRDrawing_ImagesHelper::imageNamed(imageName);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QString populationText(qint64 population)
{
    return population >= 1 ? QLocale().toString(population) : QString();
}

QString alternateNamesText(const QString &names)
{
    QStringList parts;
    // For "A,, B, " the split drops the empty part and the trim test drops the blank one, which
    // leaves "A, B".
    for (const QString &part : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    return parts.join(QLatin1String(", "));
}

QString gazetteerCredit()
{
    return L("Localizable", "_CoordinatesSelectionWidget_GazetteerCredit");
}

} // namespace CoordinateProposals
