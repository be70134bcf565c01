#pragma once

#include "KinweaveCore/Books/BookItemOptions.h"

#include <QPointer>

#include <functional>

// Where the options popovers of a row keep their values: in the row's item. An option the item
// never stored shows what the report uses, the generator's own value; every change is told to the
// row.
class BookContentsListOptionsSaving : public BookItemOptionsSaving
{
public:
    BookContentsListOptionsSaving(BookBaseItem *item, std::function<void(BaseOptionsController *)> didChange)
        : BookItemOptionsSaving(item)
        , m_bookItem(item)
        , m_didChange(std::move(didChange))
    {
    }
    QVariant loadValueForKey(const QString &key) override;
    void optionsDidChangeForOptionsController(BaseOptionsController *controller) override
    {
        if (m_didChange)
            m_didChange(controller);
    }
    // The generator whose own values stand for options never stored (not owned).
    void setDefaultsObject(QObject *object) { m_defaults = object; }

private:
    BookBaseItem *m_bookItem;
    std::function<void(BaseOptionsController *)> m_didChange;
    QPointer<QObject> m_defaults;
};
