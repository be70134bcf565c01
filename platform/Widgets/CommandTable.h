#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

class QObject;

// The shortcut of a command: one of the platform's standard keys or a fixed combination. It becomes a
// key sequence only when a menu is built, since the standard keys are the platform theme's.
class CommandShortcut
{
public:
    constexpr CommandShortcut() = default;
    constexpr CommandShortcut(QKeySequence::StandardKey key)
        : m_standard(key)
    {
    }
    constexpr CommandShortcut(QKeyCombination keys)
        : m_keys(keys)
        , m_hasKeys(true)
    {
    }

    QKeySequence sequence() const
    {
        if (m_standard != QKeySequence::UnknownKey)
            return QKeySequence(m_standard);
        return m_hasKeys ? QKeySequence(m_keys) : QKeySequence();
    }

private:
    QKeySequence::StandardKey m_standard = QKeySequence::UnknownKey;
    QKeyCombination m_keys;
    bool m_hasKeys = false;
};

// What a menu item of a command shows: the action it sends, the key of its title in the program's
// texts and its shortcut.
struct CommandItem
{
    QString action;
    const char *titleKey = nullptr;
    CommandShortcut shortcut;
};

// The commands one responder answers, one row each: its action, the key of its menu item's title (none
// for a command only other items send), its shortcut, what it does and when it is available. The
// responder answers the chain from its table, and the menus take their items' titles and shortcuts
// from it, so a new command is one new row.
template<class Owner>
class CommandTable
{
public:
    struct Command
    {
        const char *action;
        const char *titleKey;
        CommandShortcut shortcut;
        std::function<void(Owner &owner, QObject *sender)> perform;
        // None: available whenever the owner answers it.
        std::function<bool(const Owner &owner)> validate;
    };

    CommandTable(std::initializer_list<Command> commands)
        : m_commands(commands)
    {
        for (qsizetype i = 0; i < m_commands.size(); ++i)
            m_index.insert(QLatin1String(m_commands.at(i).action), i);
    }

    const QList<Command> &commands() const { return m_commands; }
    const Command *command(const QString &action) const
    {
        const auto found = m_index.constFind(action);
        return found == m_index.cend() ? nullptr : &m_commands.at(*found);
    }
    bool responds(const QString &action) const { return command(action) != nullptr; }
    // False for a command the table does not hold.
    bool validate(const Owner &owner, const QString &action) const
    {
        const Command *found = command(action);
        return found && (!found->validate || found->validate(owner));
    }
    void perform(Owner &owner, const QString &action, QObject *sender) const
    {
        if (const Command *found = command(action); found && found->perform)
            found->perform(owner, sender);
    }
    // The rows that menu items show.
    QList<CommandItem> items() const
    {
        QList<CommandItem> items;
        for (const Command &command : m_commands) {
            if (command.titleKey)
                items.append({QLatin1String(command.action), command.titleKey, command.shortcut});
        }
        return items;
    }

private:
    QList<Command> m_commands;
    QHash<QString, qsizetype> m_index;
};
