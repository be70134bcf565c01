#pragma once

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include <QString>

// A person of a genogram: a square for a man, a circle for a woman, a diamond where the gender is
// not known, crossed when the person has died, doubled for the chart's person; the name and years
// below.
class GenogramDiagramPersonObject : public BaseDiagramObject
{
    Q_OBJECT
public:
    static constexpr double symbolSize = 40;
    static constexpr double standardWidth = 120;
    static constexpr double standardHeight = 80;

    explicit GenogramDiagramPersonObject(Person *person = nullptr, QObject *parent = nullptr);

    Person *person() const override;
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString detail() const { return m_detail; }
    void setDetail(const QString &detail);
    int gender() const { return m_gender; }
    bool isDeceased() const { return m_deceased; }
    void setDeceased(bool deceased);
    bool isRoot() const { return m_root; }
    void setRoot(bool root);

    // The symbol's square in chart coordinates.
    QRectF symbolFrame() const;

    QMarginsF drawingMargins() const override { return QMarginsF(2, 2, 2, 2); }
    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override;
    void writeArchiveFields(QCborMap &record) const override;
    bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context) override;

private:
    Person *m_person = nullptr;
    QString m_name;
    QString m_detail;
    int m_gender = 2;
    bool m_deceased = false;
    bool m_root = false;
};
