#pragma once

#include "app/Controls/AlertBoxWidget.h"
#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"

#include <QList>
#include <QPointer>
#include <QPushButton>

#include <functional>

class BaseMedia;
class MediaRelation;

// The records a medium belongs to, in its editor: one row per record with its icon and description
// and, for a picture, whether the record marks a region of it. A row's menu opens the record or
// detaches the medium; detaching its last link asks first and then deletes the medium. The add
// button attaches the medium to further records (never to another medium).
class SharedEditSheetContentSubView_MediaRelations : public SharedEditSheetObjectListContentSubView
{
    Q_OBJECT
public:
    SharedEditSheetContentSubView_MediaRelations(EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~SharedEditSheetContentSubView_MediaRelations() override;

    BaseMedia *baseMedia() const { return m_baseMedia; }
    const QList<MediaRelation *> &mediaRelationsArray() const { return m_mediaRelationsArray; }
    bool canAssignRegions() const { return m_canAssignRegions; }
    QPushButton *addObjectButton() const { return m_addObjectButton; }
    AlertBoxWidget *openLastRelationQuestion() const { return m_lastRelationQuestion; }
    BaseFloatingWidget *openObjectSelectionWidget() const { return m_objectSelectionWidget; }

    QString title() const override;
    QString countDisplayString() const override;
    qint64 numberOfRows() override { return m_mediaRelationsArray.size(); }
    const QList<EditSheetListColumn> &listColumns() const override;
    QVariant representedObjectForRow(qint64 row) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    QList<QWidget *> buttonsForRow(const QVariant &object) override;
    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override;
    void buildButtons() override;
    void teardown() override;

    // Asks, at anchor, before the last link of a medium goes (and the medium with it); OK hands
    // confirmed the relation, found again by its identifier, while target lives.
    static AlertBoxWidget *askBeforeRemovingLastRelation(QWidget *anchor, MediaRelation *relation,
        QObject *target, std::function<void(MediaRelation *)> confirmed);

    // Actions.
    void addObjectToMedia(QWidget *sender);
    void addObjectToMediaWidgetDidCommit(BaseFloatingWidget *widget);
    void editMediaRelation(MediaRelation *relation);
    void removeMediaRelation(MediaRelation *relation);

protected:
    void updateRows() override;

private:
    MediaRelation *liveRelation(const QVariant &object) const;

    BaseMedia *m_baseMedia = nullptr;
    QList<MediaRelation *> m_mediaRelationsArray;
    bool m_canAssignRegions = false;
    QPointer<QPushButton> m_addObjectButton;
    QPointer<AlertBoxWidget> m_lastRelationQuestion;
    QPointer<BaseFloatingWidget> m_objectSelectionWidget;
};
