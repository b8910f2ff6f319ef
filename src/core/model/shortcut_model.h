#pragma once

#include "base/result.h"
#include "core/model/reply_record.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>

// One key binding of a terminal action. Never a store record: the whole list lives as JSON
// text in the setting "shortcuts".
class ShortcutModel : public ReplyRecord<ShortcutModel>
{
public:
    // The actions' names, as stored and as the terminal view dispatches on them.
    static constexpr QLatin1StringView kOpenHelp{"open_help"};
    static constexpr QLatin1StringView kCopy{"copy"};
    static constexpr QLatin1StringView kPaste{"paste"};
    static constexpr QLatin1StringView kAllSelect{"all_select"};
    static constexpr QLatin1StringView kAi{"ai"};
    static constexpr QLatin1StringView kCopyTerm{"copy_term"};
    static constexpr QLatin1StringView kNextTerm{"next_term"};
    static constexpr QLatin1StringView kPreviousTerm{"previous_term"};
    static constexpr QLatin1StringView kCloseTerm{"close_term"};
    static constexpr QLatin1StringView kFontAddTerm{"font_add_term"};
    static constexpr QLatin1StringView kFontMinishTerm{"font_miniSh_term"};

    static const RecordSchema<ShortcutModel> &schema();

    // The eleven bindings of a first start, in list order.
    static QList<ShortcutModel> defaults();

    // Compact JSON text: an array of objects in list order, members in the fixed order.
    static QByteArray listToJson(const QList<ShortcutModel> &list);
    // Fails on text that is no JSON array of objects, or on any object that does not read.
    static Result<QList<ShortcutModel>> listFromJson(const QString &text);

    bool operator==(const ShortcutModel &other) const;

    QString name;
    QString description; // the caption shown in the editor
    bool isCtrlEnabled = false;
    bool isShiftEnabled = false;
    bool isAltEnabled = false;
    QString targetKey; // a key label, compared without regard to case; empty: no key
};
