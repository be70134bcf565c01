/*
 * Keeps a short list of past searches, newest first, and offers it in a menu under the magnifier.
 * Typing emits searchStringChanged at once, while finishing the edit adds the text to the list.
 * Each change of the list is written to the user defaults under the autosave name, and setting
 * that name replaces the list in memory with the stored one, so it belongs before the first
 * search.
 */
#include "app/Controls/RecentsSearchField.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QMenu>

namespace {
QString commonText(const char *key)
{
    return L("CoreCommon", key);
}
} // namespace

RecentsSearchField::RecentsSearchField(QWidget *parent)
    : QLineEdit(parent)
{
    setPlaceholderText(commonText("_Common_Search"));
    setClearButtonEnabled(true);
    m_magnifier = addAction(QIcon(QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(
                                QStringLiteral("SectionedListSearchIcon")))),
        QLineEdit::LeadingPosition);
    m_magnifier->setObjectName(QStringLiteral("searchMenuAction"));
    m_magnifier->setToolTip(commonText("_Common_Search_Menu_Title"));
    connect(m_magnifier, &QAction::triggered, this, &RecentsSearchField::showSearchMenu);
    connect(this, &QLineEdit::textEdited, this, &RecentsSearchField::searchStringChanged);
    // This fires on Return as well as on loss of focus, so the same text can arrive twice;
    // addRecentSearch drops the repeat.
    connect(this, &QLineEdit::editingFinished, this, [this] { addRecentSearch(text()); });
}

void RecentsSearchField::setRecentsAutosaveName(const QString &settingsKey)
{
    m_autosaveName = settingsKey;
    // Without a name the field starts with an empty list and keeps it in memory only, since
    // storeRecents then writes nothing.
    m_recents = settingsKey.isEmpty() ? QStringList()
                                      : UserDefaults::standardUserDefaults()->stringArrayForKey(settingsKey);
    // A stored list may be longer than the limit; the oldest entries at the end go.
    while (m_recents.size() > maximumRecents)
        m_recents.removeLast();
}

void RecentsSearchField::addRecentSearch(const QString &text)
{
    const QString search = text.trimmed();
    if (search.isEmpty())
        return;
    if (!m_recents.isEmpty() && m_recents.first() == search)
        return;
    // A repeated search moves to the front instead of appearing twice: a, b, c with c searched
    // again becomes c, a, b. The comparison is exact, so a difference in case makes a separate
    // entry.
    m_recents.removeAll(search);
    m_recents.prepend(search);
    while (m_recents.size() > maximumRecents)
        m_recents.removeLast();
    storeRecents();
}

void RecentsSearchField::clearRecentSearches()
{
    m_recents.clear();
    storeRecents();
}

void RecentsSearchField::storeRecents()
{
    if (m_autosaveName.isEmpty())
        return;
    // An empty list is passed on as an invalid QVariant, not as an empty array.
    UserDefaults::standardUserDefaults()->setObjectForKey(
        m_recents.isEmpty() ? QVariant() : QVariant(m_recents), m_autosaveName);
}

QMenu *RecentsSearchField::createSearchMenu(QWidget *parent)
{
    auto *menu = new QMenu(commonText("_Common_Search_Menu_Title"), parent);
    menu->setObjectName(QStringLiteral("searchMenu"));
    if (m_optionsAction) {
        QAction *options = menu->addAction(commonText("_Common_Search_Options"));
        options->setObjectName(QStringLiteral("searchOptionsItem"));
        connect(options, &QAction::triggered, this, [this] {
            // The action may have been cleared since the menu was built.
            if (m_optionsAction)
                m_optionsAction();
        });
    }
    // The recent searches and their clear entry appear only when there are some.
    if (!m_recents.isEmpty()) {
        if (!menu->isEmpty())
            menu->addSeparator();
        QAction *clear = menu->addAction(commonText("_Common_Search_Clear"));
        clear->setObjectName(QStringLiteral("clearRecentsItem"));
        connect(clear, &QAction::triggered, this, &RecentsSearchField::clearRecentSearches);
        menu->addSeparator();
        QAction *title = menu->addAction(commonText("_Common_Search_Recent"));
        title->setObjectName(QStringLiteral("recentsTitleItem"));
        title->setEnabled(false);
        for (const QString &recent : std::as_const(m_recents)) {
            QAction *item = menu->addAction(recent);
            item->setData(recent);
            item->setProperty("kwRecentSearch", true);
            // Captures its own copy of the text, so the entry does not depend on the list, which
            // may change while the menu exists.
            connect(item, &QAction::triggered, this, [this, recent] {
                setText(recent);
                // setText does not emit textEdited, so the search has to be announced by hand.
                emit searchStringChanged(recent);
            });
        }
    }
    return menu;
}

void RecentsSearchField::showSearchMenu()
{
    QMenu *menu = createSearchMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // With neither an options action nor recent searches there is nothing to open. The menu is
    // never shown, hence never closed, so it is deleted here.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    // popup returns at once, which is why the menu is left to delete itself on closing.
    menu->popup(mapToGlobal(QPoint(0, height())));
}
