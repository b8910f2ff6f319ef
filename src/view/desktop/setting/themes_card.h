#pragma once

#include "view/desktop/setting/titled_card.h"

#include <QList>

class ThemeTile;

// "UI & 终端主题": one tile per terminal theme, dark ones first; a click picks the theme.
class ThemesCard : public TitledCard
{
    Q_OBJECT

public:
    static constexpr char kTitle[] = "UI & 终端主题";
    static constexpr int kSpacing = 12;

    explicit ThemesCard(QWidget *parent = nullptr);

    const QList<ThemeTile *> &tiles() const { return m_tiles; }

private:
    void markCurrent();

    QList<ThemeTile *> m_tiles;
};
