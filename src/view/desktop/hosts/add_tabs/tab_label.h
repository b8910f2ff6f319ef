#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Labels of the editor's tabs: a text in a size, weight and colour of its own.
class TabLabel
{
public:
    // An invalid colour keeps the theme's text colour.
    static QLabel *make(const QString &text, int pixelSize, QFont::Weight weight = QFont::Normal, const QColor &color = {});
    // An invalid colour hands the text back to the theme.
    static void setColor(QWidget *label, const QColor &color);
};
