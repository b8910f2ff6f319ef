#pragma once

#include <QString>
#include <QWidget>

// Stands in for a tool of the right-hand panel that is not built yet: its name, centred.
class PanelToolPlaceholder : public QWidget
{
    Q_OBJECT
public:
    explicit PanelToolPlaceholder(const QString &name, QWidget *parent = nullptr);

    QString name() const { return m_name; }

private:
    QString m_name;
};
