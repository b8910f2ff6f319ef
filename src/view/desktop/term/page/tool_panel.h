#pragma once

#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include "view/desktop/home/caption_buttons.h"
#include "view/desktop/term/panel_view.h"

#include <memory>
#include <optional>

class PanelDragPlaceholder;
class TermModel;
class TermState;

// The right-hand tool panel of the terminal page: the tool of the state's panel view for the
// active main session, in a box that slides to the panel's width; while the handle is held, a
// placeholder of that width instead.
class ToolPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 200;
    // The window's caption buttons lie over the page's top right: the tools start below them.
    static constexpr int kTopMargin = CaptionButtons::kHeight;
    static constexpr int kBottomMargin = 20;
    static constexpr int kOpenRightMargin = 10;
    // The content's width while the panel is closed, so it does not squeeze while opening.
    static constexpr double kClosedContentWidth = 600;

    explicit ToolPanel(TermState &state, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    int boxWidth() const { return m_boxWidth; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void followContent(const std::shared_ptr<TermModel> &session);
    void followFocus(bool open);
    void setBoxWidth(int width);
    void place();
    int targetWidth() const;
    int rightMargin() const;
    int contentWidth() const;

    TermState &m_state;
    PanelDragPlaceholder *m_dragBlock;
    QWidget *m_box;
    QPointer<QWidget> m_content;
    QString m_contentSession;
    std::optional<PanelView> m_contentView;
    QVariantAnimation m_animation;
    int m_boxWidth = 0;
    bool m_open = false;
};
