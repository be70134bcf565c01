// The view of one conflict with many differing properties: building and laying it out at the
// sheet's size, a choice by click, and Use left version. Usage: sheets_conflict_view [properties].
#include "app/MainWindow/ConflictResolutionControllerMacUserInterfaceConflictView.h"

#include "KinweaveCore/CloudKit/ConflictResolutionController.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QToolButton>

// Builds one conflict with the wanted number of properties, shows it in a single offscreen view
// and times four steps on it: opening, one choice, a resize and the choice of the left version.
// Each step is followed by a run of the pending events before its figure is taken, so deferred
// layout and painting count too. The steps build on each other, as the resize and the last step
// work on a view in which a choice was already clicked.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    ConflictResolutionControllerConflict conflict;
    QList<ConflictResolutionControllerConflict::Property> properties;
    for (int i = 0; i < count; ++i) {
        ConflictResolutionControllerConflict::Property property;
        property.key = QStringLiteral("p%1").arg(i);
        property.localizedPropertyDescription = QStringLiteral("Property number %1").arg(i);
        property.valueToDisplayAtLeftSide = QStringLiteral("A left value of some length, %1").arg(i);
        property.valueToDisplayAtRightSide =
            QStringLiteral("A right value of other length, %1, longer").arg(i);
        properties.append(property);
    }
    conflict.setProperties(properties);
    figure("conflict_properties", count, "count");

    QElapsedTimer timer;
    timer.start();
    // The view gets the conflict by address; the conflict is declared earlier, so it is destroyed
    // after the view.
    ConflictResolutionControllerMacUserInterfaceConflictView view(
        QRect(0, 0, 800, 412), &conflict, nullptr, false, true);
    view.show();
    QCoreApplication::processEvents();
    figureWithin("conflict_view_open", timer.nsecsElapsed() / 1e6, 100, "ms");

    // The middle row: index 100 of 200 properties, or index 0 when there is only one.
    auto *row = qobject_cast<
        ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView *>(
        view.propertiesTableView()->propertyViews().value(count / 2));
    timer.restart();
    row->resolutionButton()->click();
    QCoreApplication::processEvents();
    figureWithin("conflict_view_choice", timer.nsecsElapsed() / 1e6, 100, "ms");

    timer.restart();
    view.resize(1200, 600);
    QCoreApplication::processEvents();
    figureWithin("conflict_view_resize", timer.nsecsElapsed() / 1e6, 100, "ms");

    timer.restart();
    view.useLeftVersion();
    QCoreApplication::processEvents();
    figureWithin("conflict_view_use_left", timer.nsecsElapsed() / 1e6, 100, "ms");
    return 0;
}
