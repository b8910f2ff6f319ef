#pragma once

#include "core/logic/config/config_key.h"

#include <QPoint>
#include <QString>

#include <memory>

class QMenu;
class QWidget;
class TermActions;
class TermModel;

// What the right mouse button does over a terminal: by the setting right_click_func it pastes
// the clipboard (1), or opens the menu of copy, paste, select all and asking the assistant.
class TermClickMenu
{
public:
    static inline const QString kSetting = QString::fromLatin1(config_key::rightClickFunc.name);
    static constexpr int kPasteChoice = 1;
    static constexpr QStringView kCopy{u"复制"};
    static constexpr QStringView kPaste{u"粘贴"};
    static constexpr QStringView kSelectAll{u"全选"};
    static constexpr QStringView kAsk{u"问问小O助手"};
    // What the menu copies and asks about when nothing is selected.
    static constexpr QStringView kNoSelection{u"你好"};
    static constexpr int kItemHeight = 48;
    static constexpr qreal kBackgroundOpacity = 0.8;

    // The selection is taken now, when the button goes down; the menu opens at `globalPos`.
    static void press(QWidget *owner, const std::shared_ptr<TermModel> &session, const QPoint &globalPos,
                      const TermActions &actions);

private:
    static QMenu *menu(QWidget *owner, const std::shared_ptr<TermModel> &session, const QString &text,
                       const TermActions &actions);
};
