#pragma once

#include <QString>
#include <QStringView>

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

// Whether two texts are equal, compared in place: tags and identifiers are a few characters long,
// and every line compares one or two of them, where the library's general comparison is a call.
inline bool gedcomSameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    const char16_t *p = a.utf16();
    const char16_t *q = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (p[i] != q[i])
            return false;
    }
    return true;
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

// The lines below a line: one run in their store's block.
class GedcomNodeList
{
public:
    GedcomNodeList() = default;
    GedcomNodeList(GedcomNode *first, size_t size)
        : m_first(first)
        , m_size(size)
    {
    }
    const GedcomNode *begin() const { return m_first; }
    inline const GedcomNode *end() const;
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    inline const GedcomNode &operator[](size_t i) const;
    const GedcomNode &at(size_t i) const { return (*this)[i]; }
    const GedcomNode &front() const { return *m_first; }
    const GedcomNode &back() const { return (*this)[m_size - 1]; }
    // For the reader, which fixes up lines once they are built.
    GedcomNode *mutableData() const { return m_first; }

private:
    GedcomNode *m_first = nullptr;
    size_t m_size = 0;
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

inline const GedcomNode *GedcomNodeList::end() const
{
    return m_first + m_size;
}

inline const GedcomNode &GedcomNodeList::operator[](size_t i) const
{
    return m_first[i];
}

// Records built from a stretch of a file, with the stores their lines point into.
struct GedcomLines
{
    std::vector<GedcomNode> records;
    std::vector<GedcomLineStorePtr> stores;
};
