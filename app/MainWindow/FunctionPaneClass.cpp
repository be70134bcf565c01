/*
 * Finds the class object for a pane description by name and uses it to make panes or to answer for
 * their title and icon. The virtual methods here are the fallback answers, reached from
 * FunctionPaneClassOf when a pane class offers no static member of that name. The static helpers
 * go through functionPaneClassForDescription, so an unknown name is treated alike for pane, title
 * and icon.
 */
#include "app/MainWindow/FunctionPaneClass.h"

#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/PanesLogging.h"
#include "app/MainWindow/UnavailableFunctionPane.h"

#include <QDebug>

FunctionPaneClass::~FunctionPaneClass() = default;

QString FunctionPaneClass::displayNameWithDescription(const FunctionPaneDescription &) const
{
    return QString::fromLatin1(MainWindowKeys::NoDisplayNameHasBeenSetText);
}

QImage FunctionPaneClass::displayIconWithDescription(const FunctionPaneDescription &) const
{
    // A null image stands for no icon, so callers have to check isNull.
    return QImage();
}

bool FunctionPaneClass::isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &) const
{
    return true;
}

void FunctionPaneClass::modifyFunctionPaneDescriptionContainerPriorToRebuilding(
    FunctionPaneDescriptionsContainer *) const
{
}

bool FunctionPaneClass::canBeDeferedFromMainWindow() const
{
    return true;
}

bool FunctionPaneClass::displayLoadingScreenPriorToOpen() const
{
    return false;
}

bool FunctionPaneClass::supportsHandoff() const
{
    // The three handoff answers agree with each other: not supported, no identifier, and no update
    // accepted.
    return false;
}

QString FunctionPaneClass::handoffFunctionPaneIdentifier() const
{
    return QString();
}

bool FunctionPaneClass::canUpdateWithHandoffUserInformation(const QVariantMap &, WindowDocument *) const
{
    return false;
}

std::unique_ptr<FunctionPaneClass> FunctionPaneClass::functionPaneClassNamed(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    // The registry hands over a new object, which the unique_ptr owns from here on.
    return std::unique_ptr<FunctionPaneClass>(ClassRegistry::create<FunctionPaneClass>(name));
}

std::unique_ptr<FunctionPaneClass> FunctionPaneClass::functionPaneClassForDescription(
    const FunctionPaneDescription &description)
{
    const QString name = description.functionPaneName();
    std::unique_ptr<FunctionPaneClass> paneClass = functionPaneClassNamed(name);
    // Only a name that is set but not registered goes on to the substitute page; an empty name
    // returns null without a warning.
    if (paneClass || name.isEmpty())
        return paneClass;
    // A function not built yet says so on a page of its own instead of leaving the pane empty.
    qCWarning(lcPanes, "No Function Pane for Pane Name %s", qUtf8Printable(name));
    return std::make_unique<FunctionPaneClassOf<UnavailableFunctionPane>>();
}

BaseFunctionPaneController *FunctionPaneClass::functionPaneForDescription(
    const FunctionPaneDescription &description)
{
    const std::unique_ptr<FunctionPaneClass> paneClass = functionPaneClassForDescription(description);
    // The class object lives just for this call, whereas the pane it makes passes to the caller,
    // who must delete it or give it an owner.
    return paneClass ? paneClass->createPane(description) : nullptr;
}

QString FunctionPaneClass::displayTitle(const FunctionPaneDescription &description)
{
    const std::unique_ptr<FunctionPaneClass> paneClass = functionPaneClassForDescription(description);
    // A description without a name gives an empty title, not the "No Display Name has been set"
    // text, which needs a class object to answer.
    return paneClass ? paneClass->displayNameWithDescription(description) : QString();
}

QImage FunctionPaneClass::displayIcon(const FunctionPaneDescription &description)
{
    const std::unique_ptr<FunctionPaneClass> paneClass = functionPaneClassForDescription(description);
    return paneClass ? paneClass->displayIconWithDescription(description) : QImage();
}
