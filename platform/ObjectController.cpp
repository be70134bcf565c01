/*
 * Keeps one content object and answers it under two keys, so bindings made through either key
 * follow every change. A destruction watch, held as a number with 0 for none, clears the pointer
 * when the content dies, and both that path and setContent end in the same announcement.
 */
#include "platform/ObjectController.h"

#include "platform/Logging.h"

#include <QDebug>

ObjectController::ObjectController(QObject *parent)
    : QObject(parent)
{
}

ObjectController::~ObjectController()
{
    if (m_contentWatch)
        KeyValueCoding::removeObserver(m_contentWatch);
}

void ObjectController::setContent(KeyValueCoding *content)
{
    if (content == m_content)
        return;
    // The old content's watch must go before the pointer changes; left in place, it would later
    // clear the new content when the old object died.
    if (m_contentWatch)
        KeyValueCoding::removeObserver(m_contentWatch);
    m_contentWatch = 0;
    m_content = content;
    if (content) {
        m_contentWatch = content->observeDestruction(this, [this] {
            m_contentWatch = 0;
            m_content = nullptr;
            announceContentChange();
        });
    }
    announceContentChange();
}

void ObjectController::announceContentChange()
{
    // Both keys are announced because valueForKey answers the content for either.
    didChangeValueForKey(QStringLiteral("content"));
    didChangeValueForKey(QString::fromLatin1(PlatformKeys::SelectionKey));
}

QVariant ObjectController::valueForKey(const QString &key) const
{
    if (key == QLatin1String(PlatformKeys::SelectionKey) || key == QLatin1String("content"))
        return kvcVariant(m_content);
    return KeyValueCoding::valueForKey(key);
}

void ObjectController::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("content")) {
        setContent(kvcObject(value));
        return;
    }
    if (key == QLatin1String(PlatformKeys::SelectionKey)) {
        qCWarning(lcPlatform) << "ObjectController: the selection follows the content and cannot be set";
        return;
    }
    KeyValueCoding::setValueForKey(value, key);
}
