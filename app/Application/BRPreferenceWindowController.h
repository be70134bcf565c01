#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class BRPreferencePane;

// The preferences window: one toolbar item per registered pane. The application delegate registers
// every pane at launch, in toolbar order; the window itself is built at the first open.
//
// This first form keeps the registered panes; the window, its toolbar and the choosing of panes
// arrive with the preference panes.
class BRPreferenceWindowController : public QObject
{
    Q_OBJECT
public:
    explicit BRPreferenceWindowController(QObject *parent = nullptr);
    ~BRPreferenceWindowController() override;

    // Makes a pane of the class registered under customPaneClassName (a plain BRPreferencePane when
    // no such class is registered), gives it name, file name and icon, appends it and loads its
    // interface file. The controller owns the pane.
    virtual BRPreferencePane *addPreferencePaneFromNibFileNamed(const QString &nibName,
        const QString &paneName, const QImage &icon,
        const QString &customPaneClassName = QStringLiteral("BRPreferencePane"));
    // The first pane whose file name is nibName, or none.
    BRPreferencePane *paneForNibName(const QString &nibName) const;
    QList<BRPreferencePane *> panes() const { return m_panes; }

private:
    QList<BRPreferencePane *> m_panes;
};
