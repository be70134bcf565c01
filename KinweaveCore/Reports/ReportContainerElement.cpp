/*
 * Keeps a list of shared child elements and ties each child to this container as it enters or
 * leaves. Adding, copying and reading all go through adoptElement, while removal and destruction
 * go through releaseElement, so a child's link to its container matches the list. Edits made
 * through the methods here also ask for a new layout.
 */
#include "KinweaveCore/Reports/ReportContainerElement.h"

#include "KinweaveCore/Support/UntrustedStream.h"

#include <QDataStream>

ReportContainerElement::~ReportContainerElement()
{
    // The children are shared and may outlive this container, so none may keep a link to it.
    for (const std::shared_ptr<ReportBaseElement> &element : std::as_const(m_elements))
        releaseElement(element.get());
}

ReportContainerElement::ReportContainerElement(const ReportContainerElement &other, bool setOriginalElement)
    : ReportBaseElement(other)
    , m_backgroundColor(other.m_backgroundColor)
    , m_padding(other.m_padding)
{
    m_elements.reserve(other.m_elements.size());
    for (const std::shared_ptr<ReportBaseElement> &element : other.m_elements) {
        // Children are copied deeply, since an element can sit in one container only and the
        // originals stay where they are.
        std::shared_ptr<ReportBaseElement> copy =
            element->deepCopyElementAndSetOriginalElement(setOriginalElement);
        adoptElement(copy.get());
        m_elements << copy;
    }
}

void ReportContainerElement::addElement(std::shared_ptr<ReportBaseElement> element)
{
    insertElement(m_elements.size(), std::move(element));
}

void ReportContainerElement::insertElement(qsizetype index, std::shared_ptr<ReportBaseElement> element)
{
    // An element that already has a container is silently left out; it must be removed there
    // first.
    if (!element || element->containingElement())
        return;
    adoptElement(element.get());
    // An index out of range goes to the nearest end: with 4 elements, -3 inserts at 0 and 9 at 4.
    m_elements.insert(std::clamp<qsizetype>(index, 0, m_elements.size()), std::move(element));
    setNeedsLayout();
}

QList<ReportBaseElement *> ReportContainerElement::childElements() const
{
    QList<ReportBaseElement *> children;
    children.reserve(m_elements.size());
    for (const std::shared_ptr<ReportBaseElement> &element : m_elements)
        children << element.get();
    return children;
}

bool ReportContainerElement::removeChildElement(ReportBaseElement *element)
{
    for (qsizetype i = 0; i < m_elements.size(); ++i) {
        if (m_elements.at(i).get() == element) {
            // Released before it leaves the list, which may hold the last reference to it.
            releaseElement(element);
            m_elements.removeAt(i);
            setNeedsLayout();
            return true;
        }
    }
    return false;
}

void ReportContainerElement::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    setNeedsLayout();
}

void ReportContainerElement::setPadding(const QMarginsF &padding)
{
    m_padding = padding;
    setNeedsLayout();
}

void ReportContainerElement::writeContent(QDataStream &stream) const
{
    stream << m_backgroundColor << m_padding << qint32(m_elements.size());
    for (const std::shared_ptr<ReportBaseElement> &element : m_elements)
        writeElement(stream, *element);
}

// Reads the fields in the order writeContent wrote them. After false the container may be partly
// filled, so the caller has to discard it.
bool ReportContainerElement::readContent(QDataStream &stream, int depth)
{
    qint32 count = 0;
    if (!UntrustedStream::readColor(stream, m_backgroundColor))
        return false;
    stream >> m_padding >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || count > 10000000)
        return false;
    for (const qreal side : {m_padding.left(), m_padding.top(), m_padding.right(), m_padding.bottom()}) {
        if (!UntrustedStream::isWithin(side, -1e6, 1e6))
            return false;
    }
    // The list grows only as elements are really read; the count alone reserves nothing.
    for (qint32 i = 0; i < count; ++i) {
        std::shared_ptr<ReportBaseElement> element = readElement(stream, depth + 1);
        if (!element)
            return false;
        adoptElement(element.get());
        m_elements << element;
    }
    return true;
}
