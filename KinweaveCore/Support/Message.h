#pragma once

#include "platform/Localization.h"

#include <QLoggingCategory>
#include <QString>
#include <QVariantList>

// A text for the user, kept as a key of a text table with its arguments, so that every word the user
// reads comes from the tables (and so from their translations), never from an English literal in the
// framework. The detail is for the log and for developers: what the system said (an SQLite message,
// an errno text), the path, the statement. It never replaces the text on screen.
//
// Rules for the framework:
// - every error a user can see is a Message: an operation that can fail answers false and fills a
//   Message *error when one is given;
// - the key and its English text are added to the table's file in resources/texts/;
// - the detail carries what the text leaves out, and the code that makes the message also logs it
//   through its area's category (logLine()).
class Message
{
public:
    Message() = default;
    Message(QString table, QString key, QVariantList arguments = {}, QString detail = {})
        : m_table(std::move(table))
        , m_key(std::move(key))
        , m_arguments(std::move(arguments))
        , m_detail(std::move(detail))
    {
    }

    // Message::make("CoreStore", "_Store_Error_CannotOpen", fileName)
    template<class... Args>
    static Message make(const char *table, const char *key, const Args &...args)
    {
        return Message(QString::fromUtf8(table), QString::fromUtf8(key),
            QVariantList {LocalizationDetail::argument(args)...});
    }

    // The same message with a detail line for the log.
    Message withDetail(const QString &detail) const
    {
        Message copy = *this;
        copy.m_detail = detail;
        return copy;
    }

    bool isEmpty() const { return m_key.isEmpty(); }
    const QString &table() const { return m_table; }
    const QString &key() const { return m_key; }
    const QVariantList &arguments() const { return m_arguments; }
    const QString &detail() const { return m_detail; }

    // The text in the user's language (the key itself when the table lacks it).
    QString text() const;
    // One line for the log: the text, then the detail.
    QString logLine() const;

    bool operator==(const Message &other) const = default;

private:
    QString m_table;
    QString m_key;
    QVariantList m_arguments;
    QString m_detail;
};

// Fills *target when the caller asked for the message (target may be null), and answers false, so a
// failing operation can end with: return failWith(error, Message::make(...));
bool failWith(Message *target, const Message &message);
// The same, after logging the message's logLine() as a warning of the area's category: the form for
// the code that makes the message.
bool failWith(Message *target, const Message &message, const QLoggingCategory &category);
