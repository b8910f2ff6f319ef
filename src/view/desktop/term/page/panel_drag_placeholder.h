#pragma once

#include <QWidget>

class QLabel;

// What the tool panel shows while its handle is held: a chart icon and the panel's name, so the
// tool is not laid out anew at every step of the drag.
class PanelDragPlaceholder : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kText[] = "监控区";

    explicit PanelDragPlaceholder(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintIcon();

    QLabel *m_icon;
};
