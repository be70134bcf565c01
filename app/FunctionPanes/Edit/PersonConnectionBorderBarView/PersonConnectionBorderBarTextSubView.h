#pragma once

#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/BasePersonConnectionBorderBarViewSubView.h"

// A caption of a bar, in semi-bold 11, shortened in the middle when it does not fit.
class PersonConnectionBorderBarTextSubView : public BasePersonConnectionBorderBarViewSubView
{
    Q_OBJECT
public:
    explicit PersonConnectionBorderBarTextSubView(PersonConnectionBorderBarView *bar);

    QString text() const { return m_text; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
