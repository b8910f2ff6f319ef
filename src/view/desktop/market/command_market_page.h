/*
 * The page keeps no market data of its own: it reads everything from the logic it refers to, and
 * its other members are the widgets and layouts that the show functions refill. The three card
 * actions are public, so they can be started without a click on a card.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class CommandMarketCard;
class CommandMarketLogic;
class CommandMarketModel;
class CommandMarketPagerRow;
class QHBoxLayout;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

// The command market page: search, categories, the cards of the current page and the pager,
// all views of CommandMarketState; the preview, download and withdrawal start from a card.
class CommandMarketPage : public QWidget
{
    Q_OBJECT
public:
    // A char array because it goes through tr(); the texts declared as QStringView are used as
    // they stand.
    static constexpr char kTitle[] = "命令市场";
    static constexpr QStringView kSearchHint{u"搜索命令"};
    static constexpr int kMargin = 16;
    static constexpr int kTitleGap = 15;
    static constexpr int kGap = 10;
    static constexpr int kSearchHeight = 40;
    static constexpr int kCategorySpacing = 8;
    static constexpr int kTitlePixelSize = 24;
    static constexpr QRgb kBlue = 0xFF2196F3;
    static constexpr QStringView kUnreachable{u"无法连接在线服务，命令市场暂时无法加载"};
    static constexpr QStringView kRetry{u"重试"};

    explicit CommandMarketPage(QWidget *parent = nullptr);

    CommandMarketLogic &logic() { return m_logic; }
    QLineEdit *search() const { return m_search; }
    CommandMarketPagerRow *pager() const { return m_pager; }
    // The pointers die with the next rebuild of the list.
    QList<CommandMarketCard *> cards() const;

    void openPreview(const CommandMarketModel &record);
    void startDownload(const CommandMarketModel &record);
    void startRemoval(const CommandMarketModel &record);

private:
    void showCategories();
    void showRecords();
    void showPager();

    // Obtained from Locator, not owned by the page.
    CommandMarketLogic &m_logic;
    QLineEdit *m_search;
    QHBoxLayout *m_categories;
    // Not in the initializer list: the constructor body sets it, and cards() and showRecords()
    // need it set.
    QScrollArea *m_list;
    QVBoxLayout *m_cards;
    CommandMarketPagerRow *m_pager;
};
