#pragma once

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include <QPointer>

// A numbered badge that links the branches of a tree chart where one person would be shown twice
// (ancestors met again through cousins, a partner who is a relative as well): the person's box
// carries a badge with a number, and where the person would appear a second time a badge with the
// same number stands instead. A click on a badge moves to its nextBoxToFocus, the other end.
class TreeDiagramBranchLinkNumberBadge : public BaseDiagramObject
{
    Q_OBJECT
public:
    // The corner badge of a box and the badge standing in place of a repeated person.
    static constexpr double cornerSize = 22;
    static constexpr double placeholderWidth = 64;
    static constexpr double placeholderHeight = 30;
    // Badges lie just above the boxes they belong to.
    static constexpr double standardZPosition = 20;

    explicit TreeDiagramBranchLinkNumberBadge(int number = 0, QObject *parent = nullptr);

    int number() const { return m_number; }
    void setNumber(int number);
    // The object the badge leads to.
    BaseDiagramObject *nextBoxToFocus() const { return m_nextBoxToFocus; }
    void setNextBoxToFocus(BaseDiagramObject *object) { m_nextBoxToFocus = object; }
    // The person the badge stands for, when it stands in place of a box.
    Person *person() const override { return m_person; }
    void setPerson(Person *person) { m_person = person; }

    // After a chart is read (which keeps a badge's number only): every badge leads again, each
    // stand-in to the box that carries its number on the corner, the corner badge to the first
    // stand-in, and a stand-in stands again for that box's person.
    static void relinkBadges(DiagramObjectsContainer *container);

    QMarginsF drawingMargins() const override { return QMarginsF(1, 1, 1, 1); }
    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override;
    void writeArchiveFields(QCborMap &record) const override;
    bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context) override;

private:
    int m_number = 0;
    QPointer<BaseDiagramObject> m_nextBoxToFocus;
    Person *m_person = nullptr;
};
