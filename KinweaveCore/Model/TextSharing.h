#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

// Equal short texts stored once: a database holds the same surnames, given names, dates, places,
// occupations and citation pages many times over. A text handed in is replaced by an equal one
// seen before (both then share one storage), or remembered for the next. Used while many objects
// are made at once (loading, bulk changes); dropped after, so it costs nothing the rest of the time.
class TextSharing
{
public:
    // Longer texts (notes, descriptions) rarely repeat and are kept as they are.
    static constexpr qsizetype maximumLength = 48;

    void share(QString &text)
    {
        // Texts that do not own their characters (literals, raw data) are left alone.
        if (text.size() > maximumLength || text.isEmpty() || !text.data_ptr().d_ptr())
            return;
        const auto it = m_texts.constFind(QStringView(text));
        if (it != m_texts.cend()) {
            text = it.value();
            return;
        }
        // The key views the text kept as the value, whose characters never move.
        m_texts.insert(QStringView(text), text);
    }
    void clear() { m_texts = {}; }
    bool isEmpty() const { return m_texts.isEmpty(); }

private:
    QHash<QStringView, QString> m_texts;
};
