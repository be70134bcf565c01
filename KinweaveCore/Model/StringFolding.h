#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <utility>

// Case and diacritic folding for string comparisons that ignore them.
//
// Folding works one character at a time, so a folded string is the concatenation of its folded
// characters and a text can be compared with an already folded one without building a copy:
// - case folding is Unicode case folding, plus "ß" → "ss";
// - diacritic folding is the canonical decomposition with the non-spacing marks dropped
//   ("Müller" → "Muller", "Ångström" → "Angstrom"), plus the Latin letters whose stroke is not a
//   mark: ø → o, ł → l, đ → d, ħ → h, ŧ → t (and their capitals).
// ASCII takes a fast path; the other characters of the Basic Multilingual Plane are looked up in
// tables built lazily per block of 256 characters.
class StringFolding
{
public:
    enum Option {
        NoFolding = 0x0,
        CaseInsensitive = 0x1,
        DiacriticInsensitive = 0x2,
    };
    Q_DECLARE_FLAGS(Options, Option)

    // Buffer for folded text; short texts stay on the stack.
    using Buffer = QVarLengthArray<char16_t, 256>;

    static QString fold(QStringView text, Options options);
    static void foldInto(QStringView text, Options options, Buffer &out);
    static QStringView view(const Buffer &buffer) { return QStringView(buffer.constData(), buffer.size()); }

    // Comparisons of a text with a pattern that was folded with the same options.
    static bool startsWithFolded(QStringView text, QStringView foldedPrefix, Options options);
    static bool equalsFolded(QStringView text, QStringView folded, Options options);
    static bool containsFolded(QStringView text, QStringView folded, Options options);
    static bool endsWithFolded(QStringView text, QStringView folded, Options options);
    // Folds both sides as it goes: <0, 0 or >0.
    static int compare(QStringView a, QStringView b, Options options);

    // A key whose code-unit order is a language-neutral collation order: spaces, then punctuation and
    // symbols, then digits, then letters; letters by their base letter ignoring case and diacritics,
    // then (only to break ties) by their diacritics, so "Muller" < "Müller" < "Mumford". Compare
    // keys with compareKeys().
    static QString collationKey(QStringView text);
    static int compareKeys(QStringView a, QStringView b);
    // Sorts items stably, ascending, by a text of each in the order of collationKey(); each text is
    // computed once.
    template<class List, class TextOf>
    static void sortByCollation(List &items, TextOf textOf)
    {
        using Item = typename List::value_type;
        QList<std::pair<QString, Item>> keyed;
        keyed.reserve(items.size());
        for (const Item &item : std::as_const(items))
            keyed.append({collationKey(textOf(item)), item});
        std::stable_sort(keyed.begin(), keyed.end(),
            [](const auto &a, const auto &b) { return compareKeys(a.first, b.first) < 0; });
        for (qsizetype i = 0; i < keyed.size(); ++i)
            items[i] = keyed[i].second;
    }

    // One folding step: appends the folded form of the character at text[index] to out and answers
    // the number of code units consumed (2 for a surrogate pair).
    static int foldCharacter(
        QStringView text, qsizetype index, Options options, char16_t *out, int *outCount);
    static constexpr int maxFoldedLength = 4;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(StringFolding::Options)
