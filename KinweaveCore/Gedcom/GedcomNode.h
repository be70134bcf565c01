#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

// A number for a tag, so that code can compare tags as numbers: node.tagKey == GedcomTags::BIRT
// (the tags the program knows are in GedcomTags.h; u"BIRT"_tag makes the key of any other).
// (FNV-1a over the tag's characters; tags are short ASCII words, so numbers do not collide.)
constexpr quint64 gedcomTagKey(QStringView tag)
{
    quint64 hash = 14695981039346656037ull;
    for (qsizetype i = 0; i < tag.size(); ++i) {
        hash ^= tag.at(i).unicode();
        hash *= 1099511628211ull;
    }
    return hash;
}

// Whether the characters at p and q are equal as far as one Word of them goes.
template<typename Word>
inline bool gedcomSameWord(const char16_t *p, const char16_t *q)
{
    Word x;
    Word y;
    std::memcpy(&x, p, sizeof x);
    std::memcpy(&y, q, sizeof y);
    return x == y;
}

// Whether two texts are equal, compared in place: tags and identifiers are a few characters long,
// and every line compares one or two of them, where the library's general comparison is a call.
// Four characters at a time, then two, then one: a tag is one step, an identifier two or three.
inline bool gedcomSameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    const char16_t *p = a.utf16();
    const char16_t *q = b.utf16();
    qsizetype n = a.size();
    for (; n >= 4; p += 4, q += 4, n -= 4) {
        if (!gedcomSameWord<quint64>(p, q))
            return false;
    }
    if (n >= 2) {
        if (!gedcomSameWord<quint32>(p, q))
            return false;
        p += 2;
        q += 2;
        n -= 2;
    }
    return n == 0 || *p == *q;
}

// The text without the white space around it, as QStringView::trimmed() gives it. Nearly every
// value of a file has none, which its first and last characters tell without the library's call,
// made for every line.
inline QStringView gedcomTrimmed(QStringView text)
{
    if (text.isEmpty())
        return text;
    const char16_t first = text.front().unicode();
    const char16_t last = text.back().unicode();
    if (first > u' ' && first < 0x7f && last > u' ' && last < 0x7f)
        return text;
    return text.trimmed();
}

constexpr quint64 operator""_tag(const char16_t *tag, size_t length)
{
    return gedcomTagKey(QStringView(tag, qsizetype(length)));
}

struct GedcomNode;

// What the lines of a tree point into: the decoded text they were read from, the texts made while
// reading (joined continuations, resolved escapes, tags in upper case) and the blocks their lines
// below sit in. Made by the reader; it is freed at once with its last holder.
struct GedcomLineStore;
using GedcomLineStorePtr = std::shared_ptr<const GedcomLineStore>;

// The lines below a line. A record's lines lie in their store's block in file order, each line
// followed by the lines below it, so that a line is written once, where it stays: a line's next
// sibling is found behind its own lines below (at its list's end).
class GedcomNodeList
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GedcomNode;
        using difference_type = std::ptrdiff_t;
        using pointer = const GedcomNode *;
        using reference = const GedcomNode &;

        const_iterator() = default;
        explicit const_iterator(const GedcomNode *node)
            : m_node(node)
        {
        }
        reference operator*() const { return *m_node; }
        pointer operator->() const { return m_node; }
        inline const_iterator &operator++();
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_node == other.m_node; }
        bool operator!=(const const_iterator &other) const { return m_node != other.m_node; }

    private:
        const GedcomNode *m_node = nullptr;
    };

    GedcomNodeList() = default;
    // The lines [first, end): the children and all lines below them.
    GedcomNodeList(GedcomNode *first, GedcomNode *end)
        : m_first(first)
        , m_end(end)
    {
    }
    const_iterator begin() const { return const_iterator(m_first); }
    const_iterator end() const { return const_iterator(m_end); }
    bool empty() const { return m_first == m_end; }
    // These walk the children (the lines below them are passed over by their lists' ends).
    inline size_t size() const;
    inline const GedcomNode &operator[](size_t i) const;
    const GedcomNode &at(size_t i) const { return (*this)[i]; }
    const GedcomNode &front() const { return *m_first; }
    // For the reader, which fixes up lines once they are built: every line below, in file order.
    GedcomNode *firstBelow() const { return m_first; }
    GedcomNode *endBelow() const { return m_end; }

private:
    GedcomNode *m_first = nullptr;
    GedcomNode *m_end = nullptr;
};

// One GEDCOM line with the lines below it. CONC and CONT lines are already joined into the value,
// escapes are resolved, and the tag is in upper case. Its texts are views into its store (the
// document or the built records hold it): a text kept beyond the lines is copied
// (toString(), or tagText for the tag).
struct GedcomNode
{
    int level = 0;
    int line = 0; // line number in the file (1 = first line)
    quint64 tagKey = 0; // gedcomTagKey(tag)
    QStringView xref; // cross-reference identifier of a record, without the '@' signs
    QStringView tag;
    const QString *tagText = nullptr; // the tag as a string to keep: shared by the store's lines
    QStringView value; // the payload as text (null for a pointer)
    QStringView pointer; // identifier the payload points to, without the '@' signs
    bool isVoidPointer = false; // "@VOID@" of GEDCOM 7: a pointer to nothing on purpose
    int continuationLines = 0; // CONC and CONT lines joined into the value
    GedcomNodeList children;

    QStringView trimmedValue() const { return gedcomTrimmed(value); }
    bool isPointer() const { return !pointer.isEmpty(); }
    bool hasChildren() const { return !children.empty(); }
    // The tag as a string to keep (a copy of the shared text).
    QString tagString() const { return tagText ? *tagText : tag.toString(); }
    // The first child with the tag (by its key: GedcomTags::DATE), or null.
    const GedcomNode *firstChild(quint64 childTagKey) const;
    // The value of the first child with the tag, or an empty view.
    QStringView childValue(quint64 childTagKey) const;
    // This line and every line below it, continuation lines included.
    int lineCountOfSubtree() const;
};

inline GedcomNodeList::const_iterator &GedcomNodeList::const_iterator::operator++()
{
    m_node = m_node->children.endBelow();
    return *this;
}

inline size_t GedcomNodeList::size() const
{
    size_t count = 0;
    for (auto it = begin(); it != end(); ++it)
        ++count;
    return count;
}

inline const GedcomNode &GedcomNodeList::operator[](size_t i) const
{
    auto it = begin();
    while (i-- > 0)
        ++it;
    return *it;
}

// Records built from a stretch of a file, with the stores their lines point into.
struct GedcomLines
{
    std::vector<GedcomNode> records;
    std::vector<GedcomLineStorePtr> stores;
};
