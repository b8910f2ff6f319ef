#pragma once

#include <QString>
#include <QWidget>

// Stands in for a main page that is not built yet: its title on the page background.
class PlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }

private:
    QString m_title;
};
