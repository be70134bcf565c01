#pragma once

#include <QLineEdit>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

// A search field with a menu behind its magnifier: an entry that opens the search options, and the
// searches the user made last, to run again or to clear. A search counts as made when the user
// presses Return or leaves the field with text in it. The recent searches are kept in the settings
// under the autosave name, so each owner keeps its own.
class RecentsSearchField : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int maximumRecents = 10;

    explicit RecentsSearchField(QWidget *parent = nullptr);

    void setRecentsAutosaveName(const QString &settingsKey);
    QString recentsAutosaveName() const { return m_autosaveName; }
    QStringList recentSearches() const { return m_recents; }
    void addRecentSearch(const QString &text);
    void clearRecentSearches();

    // The search options entry; without an action the menu has none.
    void setSearchOptionsAction(std::function<void()> action) { m_optionsAction = std::move(action); }

    // The menu as it would open now (built anew each time; owned by the caller).
    QMenu *createSearchMenu(QWidget *parent);
    QAction *magnifierAction() const { return m_magnifier; }
    void showSearchMenu();

signals:
    // The text changed by the user, also when a recent search was chosen.
    void searchStringChanged(const QString &text);

private:
    void storeRecents();

    QString m_autosaveName;
    QStringList m_recents;
    QAction *m_magnifier = nullptr;
    std::function<void()> m_optionsAction;
};
