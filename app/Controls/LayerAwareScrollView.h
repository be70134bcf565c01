#pragma once

#include <QScrollArea>

// A scroll area that tells its document view when it moved to a screen of another pixel ratio: the
// document view's slot or invokable method viewDidChangeBackingProperties() is called, when it has one.
class LayerAwareScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit LayerAwareScrollView(QWidget *parent = nullptr);

    Q_INVOKABLE void viewDidChangeBackingProperties();

protected:
    bool event(QEvent *event) override;

private:
    qreal m_lastPixelRatio = 0;
};
