#pragma once

#include "core/model/highlight_model.h"

#include <QFrame>

#include <memory>

class QToolButton;

// One rule in the rules dialog: a dot in its colour (grey when the text names none), its name and
// pattern, a mark when the pattern does not compile, and a menu with "编辑" and "删除".
class HighlightRuleCard : public QFrame
{
    Q_OBJECT
public:
    static constexpr char kEdit[] = "编辑";
    static constexpr char kDelete[] = "删除";
    static constexpr char kBadPattern[] = "正则无效，未生效";
    static constexpr int kDotSize = 20;

    explicit HighlightRuleCard(std::shared_ptr<HighlightModel> rule, QWidget *parent = nullptr);

    QToolButton *menuButton() const { return m_menu; }

signals:
    void editRequested(const HighlightModel &rule);
    void deleteRequested(const QString &id);

private:
    QToolButton *m_menu;
};
