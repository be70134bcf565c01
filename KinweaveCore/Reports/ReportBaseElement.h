#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class QDataStream;
class ReportController;
class ReportElementLayout;
struct ReportLayoutContext;

namespace ReportElementKeys {
// The attribute of an element (or of a run of its text) that names a database object: its
// objectIDString.
inline constexpr char ObjectIDAttribute[] = "REPORTCONTROLLER_OBJECT_ID_ATTRIBUTE";
// The attribute of the heading that begins a part of a book (a chapter, a section): the part's key,
// so that the page the heading lands on is the part's page in the book's contents.
inline constexpr char BookPartAttribute[] = "BookPartKey";
} // namespace ReportElementKeys

class ReportBaseElement;
using ReportElementList = QList<std::shared_ptr<ReportBaseElement>>;

// The base of the elements a report is made of, stacked from the top of the report down: texts,
// images, sections of elements, tables of cells of elements.
//
// Containers own their elements; a report controller owns the elements at the top. An element
// carries attributes (what a click on it answers) and the hints of its place among the others
// (spacing, kept with the next element, starting a page).
//
// Copies: deepCopyElementAndSetOriginalElement(true) makes a copy whose every element leads back,
// through originalElementForEditing, to the element it was copied from, so an editor that is shown
// a copy changes the original; with false the copy is an original of its own (a report view's own
// elements). A copy of a copy leads to the first original.
class ReportBaseElement : public std::enable_shared_from_this<ReportBaseElement>
{
public:
    enum class Kind : qint32 { Text = 1, Image = 2, Section = 3, Table = 4, TableCell = 5, Drawing = 6 };

    virtual ~ReportBaseElement();
    virtual Kind kind() const = 0;

    const QList<QVariantMap> &attributes() const { return m_attributes; }
    void setAttributes(const QList<QVariantMap> &attributes) { m_attributes = attributes; }
    void addAttribute(const QVariantMap &attribute) { m_attributes << attribute; }
    // A click on the element opens the object of that objectIDString.
    void addObjectIDAttribute(const QString &objectIDString);
    static QVariantMap objectIDAttribute(const QString &objectIDString);

    // The room above and below the element, in points, among the elements of its container.
    qreal spacingBefore() const { return m_spacingBefore; }
    void setSpacingBefore(qreal spacing) { m_spacingBefore = spacing; }
    qreal spacingAfter() const { return m_spacingAfter; }
    void setSpacingAfter(qreal spacing) { m_spacingAfter = spacing; }
    // A heading: no page ends between it and what follows.
    bool keepWithNext() const { return m_keepWithNext; }
    void setKeepWithNext(bool keep) { m_keepWithNext = keep; }
    bool startsNewPage() const { return m_startsNewPage; }
    void setStartsNewPage(bool starts) { m_startsNewPage = starts; }

    std::shared_ptr<ReportBaseElement> deepCopyElementAndSetOriginalElement(bool setOriginalElement) const;
    // The element an edit of this one changes: the original it was copied from, else itself.
    ReportBaseElement *originalElementForEditing();
    // The container of the element to edit; none at the top of a report.
    ReportBaseElement *originalContainingElement();
    ReportBaseElement *containingElement() const { return m_container; }
    // Removes the element to edit from its container (or from its report's top).
    void deleteElementForEditing();
    // Tells the report the element belongs to that it changed: it is laid out anew.
    void elementChanged();

    // The elements inside, in order; none for a leaf.
    virtual QList<ReportBaseElement *> childElements() const { return {}; }
    // Takes a child out; answers whether it was one.
    virtual bool removeChildElement(ReportBaseElement *) { return false; }

    // The element laid out at a width.
    virtual std::unique_ptr<ReportElementLayout> newLayout(
        qreal width, const ReportLayoutContext &context) = 0;

    // The archive form of an element and its elements; reading answers none for data that is not one.
    static void writeElement(QDataStream &stream, const ReportBaseElement &element);
    static std::shared_ptr<ReportBaseElement> readElement(QDataStream &stream, int depth = 0);
    static constexpr int maximumNestingDepth = 64;

protected:
    ReportBaseElement() = default;
    // Copies the element's own values; not its place (container, report, original).
    ReportBaseElement(const ReportBaseElement &other);
    ReportBaseElement &operator=(const ReportBaseElement &) = delete;

    // A copy of the element and of its elements, each copied with the same flag.
    virtual std::shared_ptr<ReportBaseElement> copyElement(bool setOriginalElement) const = 0;
    virtual void writeContent(QDataStream &stream) const = 0;
    virtual bool readContent(QDataStream &stream, int depth) = 0;

    // Makes element this one's child, or none's.
    void adoptElement(ReportBaseElement *element);
    static void releaseElement(ReportBaseElement *element);
    // The report's layout is out of date.
    void setNeedsLayout();
    // Sets copy's original as this element's copy with the flag needs it.
    void linkCopy(ReportBaseElement *copy, bool setOriginalElement) const;

private:
    friend class ReportController;
    ReportController *reportController() const;

    ReportBaseElement *m_container = nullptr;
    ReportController *m_controller = nullptr;
    std::weak_ptr<ReportBaseElement> m_original;
    QList<QVariantMap> m_attributes;
    qreal m_spacingBefore = 0;
    qreal m_spacingAfter = 0;
    bool m_keepWithNext = false;
    bool m_startsNewPage = false;
};
