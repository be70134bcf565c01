#pragma once

#include "app/Application/Preferences/BRPreferencePane.h"

#include <QActionGroup>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>

class QAction;
class QWidget;

namespace PreferenceWindowKeys {
inline constexpr char BRPreferencesTable[] = "BRPreferences";
inline constexpr char PreferenceToolbarIdentifier[] = "PreferenceToolbar";
inline constexpr char PreferenceWindowObjectName[] = "PreferencesWindow";
} // namespace PreferenceWindowKeys

// The preferences window: one toolbar item per registered pane. The application delegate registers
// every pane at launch, in toolbar order; the window itself is built at the first open.
//
// Choosing a pane puts its view into the window and sizes the window around it, keeping the top
// edge and the horizontal centre where they were. The window is not resizable by the user, and the
// toolbar cannot be hidden.
class BRPreferenceWindowController : public QObject
{
    Q_OBJECT
public:
    explicit BRPreferenceWindowController(QObject *parent = nullptr);
    ~BRPreferenceWindowController() override;

    // Makes a pane of the class registered under customPaneClassName (a plain BRPreferencePane when
    // no such class is registered), gives it name, file name and icon, appends it and loads its
    // interface file. The controller owns the pane.
    virtual BRPreferencePane *addPreferencePaneFromNibFileNamed(const QString &nibName,
        const QString &paneName, const QImage &icon,
        const QString &customPaneClassName = QStringLiteral("BRPreferencePane"));
    // The first pane whose file name is nibName, or none.
    BRPreferencePane *paneForNibName(const QString &nibName) const;
    QList<BRPreferencePane *> panes() const { return m_panes; }
    BRPreferencePane *currentPane() const { return m_currentPane; }

    // The menu command: builds the window at the first call, shows the current pane again, brings
    // the window to the front.
    void open(QObject *sender = nullptr);
    // The action of every toolbar item.
    void selectionChanged(QAction *item);
    // Shows the pane with that identifier as if its toolbar item had been chosen.
    void selectPaneWithIdentifier(const QString &identifier);
    void removeCurrentPane();
    void windowWillClose();

    QToolBar *toolbar() const { return m_toolbar; }
    QMainWindow *window() const { return m_preferenceWindow; }
    // The toolbar item of identifier, or none.
    QAction *toolbarItem(const QString &identifier) const;

    // Toolbar contents: every pane's file name, in registration order.
    QStringList toolbarAllowedItemIdentifiers() const;
    QStringList toolbarDefaultItemIdentifiers() const { return toolbarAllowedItemIdentifiers(); }
    QStringList toolbarSelectableItemIdentifiers() const { return toolbarAllowedItemIdentifiers(); }
    // A new item for identifier (label, icon, action), or none when no pane has that name.
    QAction *toolbarItemForItemIdentifier(const QString &identifier);

private:
    void buildWindow();
    QWidget *windowContentView() const;

    QList<BRPreferencePane *> m_panes;
    QPointer<QToolBar> m_toolbar;
    QPointer<QActionGroup> m_toolbarItems;
    QPointer<BRPreferencePane> m_currentPane;
    QPointer<QMainWindow> m_preferenceWindow;
};
