#pragma once

#include <QWidget>

// The plain container view used throughout the program. Its origin is the top-left corner, as every
// widget's is; isFlipped says so to code that asks.
class FlippedNSView : public QWidget
{
    Q_OBJECT
public:
    explicit FlippedNSView(QWidget *parent = nullptr);
    ~FlippedNSView() override;

    bool isFlipped() const { return true; }
};
