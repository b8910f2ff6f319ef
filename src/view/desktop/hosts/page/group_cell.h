#pragma once

#include <QWidget>

class GroupModel;
class QLabel;
class ElidedLabel;

// A host's group in its row: the group's dot and name, or the primary colour and "默认" for a
// host whose group is not stored.
class GroupCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kDefaultName[] = "默认";
    static constexpr int kDotSize = 10;
    static constexpr int kNameMinWidth = 50;
    static constexpr int kNameMaxWidth = 100;

    explicit GroupCell(const GroupModel *group, QWidget *parent = nullptr);

    QString name() const;
    QColor dotColor() const { return m_color; }

private:
    QColor m_color;
    ElidedLabel *m_name;
};
