/*
 * Registers panes by making each from a class name, filling it by key and keeping it in a list
 * that the controller owns and deletes.
 */
#include "app/Application/BRPreferenceWindowController.h"

#include "app/Application/BRPreferencePane.h"

#include "platform/ClassRegistry.h"

BRPreferenceWindowController::BRPreferenceWindowController(QObject *parent)
    : QObject(parent)
{
}

BRPreferenceWindowController::~BRPreferenceWindowController()
{
    qDeleteAll(m_panes);
}

BRPreferencePane *BRPreferenceWindowController::addPreferencePaneFromNibFileNamed(
    const QString &nibName, const QString &paneName, const QImage &icon, const QString &customPaneClassName)
{
    BRPreferencePane *pane = nullptr;
    // An unregistered class name, or a failed creation, falls back to a plain BRPreferencePane, so
    // the caller gets a pane either way.
    if (ClassRegistry::canCreate<BRPreferencePane>(customPaneClassName))
        pane = ClassRegistry::create<BRPreferencePane>(customPaneClassName);
    if (!pane)
        pane = new BRPreferencePane;
    // Set before loadNib, so that an override can read name and interface file there.
    pane->setValueForKey(paneName, QStringLiteral("paneName"));
    pane->setValueForKey(nibName, QStringLiteral("nibName"));
    pane->setValueForKey(QVariant::fromValue(icon), QStringLiteral("icon"));
    m_panes.append(pane);
    pane->loadNib();
    return pane;
}

BRPreferencePane *BRPreferenceWindowController::paneForNibName(const QString &nibName) const
{
    for (BRPreferencePane *pane : m_panes) {
        if (pane->nibName() == nibName)
            return pane;
    }
    return nullptr;
}
