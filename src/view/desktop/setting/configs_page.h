#pragma once

#include <QScrollArea>

class ConfigsLogic;
class QVBoxLayout;

// The page of "/setting": one card per visible settings group, then the theme, highlight,
// background, community, partner and version cards, in one scrolling column.
class ConfigsPage : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kTopSpace = 30;
    static constexpr int kMargin = 24;
    static constexpr int kCardSpacing = 20;
    static constexpr char kHighlightTitle[] = "自定义高亮";
    static constexpr char kHighlightText[] = "用于设置终端的高亮";

    explicit ConfigsPage(QWidget *parent = nullptr);

    // The settings group cards and the cards after them, in page order.
    QList<QWidget *> cards() const;

private:
    void rebuildGroups();
    QWidget *highlightCard();

    ConfigsLogic &m_logic;
    QVBoxLayout *m_column;
    QWidget *m_groups = nullptr;
};
