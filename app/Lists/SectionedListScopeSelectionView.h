#pragma once

#include <QImage>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class KeyValueCoding;
class QLabel;
class Scope;
class SectionedListController;
struct ObjectsChange;

// The bar above an object list in which the user chooses the scope that narrows it: a scope icon
// and the chosen scope's name; a click opens the menu of the entity's scopes, an entry for no
// scope and (unless hidden) one that opens the scopes editor. The choice goes to the controller and
// is kept in the preferences object under "ScopesScopeUniqueIDSelectionKeyForPreferences".
//
// The editor is the sheet registered as "ScopesEditSheet" (a BaseSheet made from the entity name
// and the context); when it closes, its property "addedScope" (the new scope's "uniqueID", if any)
// becomes the choice.
class SectionedListScopeSelectionView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool showEditScopesMenuEntry READ showEditScopesMenuEntry WRITE setShowEditScopesMenuEntry)
public:
    SectionedListScopeSelectionView(KeyValueCoding *objectForHandlingPreferences,
        SectionedListController *controller, QWidget *parent = nullptr);
    ~SectionedListScopeSelectionView() override;
    Q_INVOKABLE void teardown();

    static constexpr QSize border() { return {2, 2}; }
    static constexpr QSize spacing() { return {4, 4}; }
    static constexpr QSize popUpIconSize() { return {16, 16}; }
    static constexpr QSize scopeIconSize() { return {21, 21}; }
    static constexpr int preferredHeight = 28;

    Scope *selectedScope() const;
    void setSelectedScope(Scope *scope);
    bool showEditScopesMenuEntry() const { return m_showEditScopesMenuEntry; }
    void setShowEditScopesMenuEntry(bool show) { m_showEditScopesMenuEntry = show; }
    // True once a scopes editor is registered; without one the menu has no edit entry.
    static bool canEditScopes();

    QLabel *textField() const { return m_textField; }
    double scopeIconFraction() const { return m_scopeIconFraction; }
    // The menu while it is open (none otherwise).
    QMenu *scopesMenu() const { return m_menu; }
    // The menu of the scopes; active is set to the item of the current choice.
    QMenu *menuForScopesReturnActiveScopeMenuItemPointer(QAction **active);
    void selectScope(Scope *scope);
    void editScopes();
    void updateScopeName();
    void layoutScopeSelectionViewSubViews();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void controllerScopeChanged();
    void contextChanged(const ObjectsChange &change);

    QLabel *m_textField = nullptr;
    QImage m_popUpIcon;
    QImage m_scopeIcon;
    double m_scopeIconFraction = 0.5;
    QFont m_scopesFont;
    QPointer<SectionedListController> m_controller;
    Scope *m_selectedScope = nullptr;
    KeyValueCoding *m_preferences = nullptr;
    bool m_showEditScopesMenuEntry = true;
    QPointer<QMenu> m_menu;
    QMetaObject::Connection m_scopeConnection;
    QMetaObject::Connection m_contextConnection;
};
