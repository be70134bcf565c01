/*
 * Supplies the text of a sheet's large title, and the record behind it, when the content view's
 * root object is a Family. The constructor subscribes to changes of the partners; title() reads
 * the name afresh on each call, so no copy can go stale. Subscriptions and family pointer last
 * until teardown().
 */
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane_TitleContentView.h"

#include "app/EditSheets/EditSheetViewContentView.h"

#include "KinweaveCore/Model/Entities/Family.h"

#include "platform/KeyValueCoding.h"

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditFamilySheetPane_TitleContentView)

EditFamilySheetPane_TitleContentView::EditFamilySheetPane_TitleContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseLargeTitleContentSubView(sheet, contentView)
    , m_family(contentView ? dynamic_cast<Family *>(contentView->rootObject()) : nullptr)
{
    if (!m_family)
        return;
    // The plain keys cover a partner being replaced, the paths a partner being renamed.
    for (const char *key : {"man.fullName", "woman.fullName", "man", "woman"})
        m_observations.append(m_family->addObserver(QString::fromLatin1(key), this, [this] {
            if (m_family && m_family->isAlive())
                update();
        }));
}

EditFamilySheetPane_TitleContentView::~EditFamilySheetPane_TitleContentView()
{
    teardown();
}

QString EditFamilySheetPane_TitleContentView::title() const
{
    if (!m_family || !m_family->isAlive())
        return QString();
    const QString name = m_family->familyName();
    // A family without a name falls back to its object description.
    return name.isEmpty() ? m_family->objectDescription() : name;
}

ManagedObject *EditFamilySheetPane_TitleContentView::objectToBookmark() const
{
    return m_family;
}

ManagedObject *EditFamilySheetPane_TitleContentView::objectForMedia() const
{
    return m_family;
}

void EditFamilySheetPane_TitleContentView::teardown()
{
    // The list is emptied afterwards, so the destructor's second run removes nothing twice.
    for (int observation : std::as_const(m_observations))
        KeyValueCoding::removeObserver(observation);
    m_observations.clear();
    m_family = nullptr;
    BaseLargeTitleContentSubView::teardown();
}
