#pragma once

#include <QWidget>

class QHBoxLayout;

// The market's page buttons around the current page, with "..." for the pages left out.
class CommandMarketPagerRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QStringView kGapText{u"..."};
    static constexpr int kSpacing = 8;
    static constexpr QRgb kBlue = 0xFF2196F3;

    explicit CommandMarketPagerRow(QWidget *parent = nullptr);

    void showPages(int current, int pages);
    // The texts left to right, for tests and the screenshot tool.
    QStringList labels() const;

signals:
    void pageChosen(int page);

private:
    QHBoxLayout *m_row;
};
