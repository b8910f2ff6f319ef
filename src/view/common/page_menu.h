#pragma once

class QMenu;
class QWidget;

// A pop-up menu on the page background, partly clear, with tall entries; the entry under the pointer is
// tinted with the text colour. It deletes itself once closed.
class PageMenu
{
public:
    static constexpr double kOpacity = 0.8;
    static constexpr int kEntryHeight = 48;

    static QMenu *create(QWidget *parent);
};
