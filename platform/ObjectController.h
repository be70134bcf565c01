#pragma once

#include "platform/KeyValueCoding.h"

#include <QObject>

// Stands between an interface and the object it edits: controls bind to "selection.<key>" of the
// controller, and the controller's content is the object those keys reach. Changing the content
// (or setting none, which switches the interface's bindings off) updates every bound control.
//
// "content" and "selection" both answer the content. A content object that is destroyed is forgotten
// as if none had been set.
class ObjectController : public QObject, public KeyValueCoding
{
    Q_OBJECT
public:
    explicit ObjectController(QObject *parent = nullptr);
    ~ObjectController() override;

    KeyValueCoding *content() const { return m_content; }
    void setContent(KeyValueCoding *content);

    QVariant valueForKey(const QString &key) const override;
    void setValueForKey(const QVariant &value, const QString &key) override;
    QObject *asQObject() override { return this; }

private:
    void announceContentChange();

    KeyValueCoding *m_content = nullptr;
    int m_contentWatch = 0;
};

namespace PlatformKeys {
inline constexpr char SelectionKey[] = "selection";
} // namespace PlatformKeys
