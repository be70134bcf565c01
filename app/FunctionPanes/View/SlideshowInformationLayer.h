#pragma once

#include "KinweaveCore/Drawing/CALayerResponder.h"

#include <QPointer>
#include <QTextDocument>

#include <memory>

class BaseObject;
class SlideshowView;

// The translucent panel in the top left corner of a slideshow: the picture's title, the objects it
// belongs to and, when the show asks for it, the life story of each person in it. It is as tall as
// its text needs at a width of 300.
class SlideshowInformationLayer : public CALayerResponder
{
    Q_OBJECT
public:
    explicit SlideshowInformationLayer(SlideshowView *slideshowView);
    ~SlideshowInformationLayer() override;

    BaseObject *object() const { return m_object; }
    void setObject(BaseObject *object);
    // The text shown, laid out at the panel's width.
    const QTextDocument *stringForObject() const { return m_stringForObject.get(); }
    QString plainText() const;
    void updateContentsAndSize();

protected:
    void drawInContext(QPainter *context) override;

private:
    QPointer<SlideshowView> m_slideshowView;
    BaseObject *m_object = nullptr;
    std::unique_ptr<QTextDocument> m_stringForObject;
};
