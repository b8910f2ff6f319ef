#pragma once

#include <QList>
#include <QScrollArea>
#include <QTimer>

class AiMessageEntry;
class AiState;
class QPropertyAnimation;
class QVBoxLayout;

// The conversation, one entry per message. Changes are taken up once per frame, and only the
// entries whose text changed are rendered again, so a streaming answer costs one render of its
// own bubble per frame however many events arrive.
class AiMessageList : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;
    static constexpr int kScrollDelayMs = 100;
    static constexpr int kScrollMs = 300;
    static constexpr int kMargin = 10;
    static constexpr double kBubbleWidthShare = 0.7;

    explicit AiMessageList(AiState &state, QWidget *parent = nullptr);

    const QList<AiMessageEntry *> &entries() const { return m_entries; }
    // Takes up pending changes now instead of at the next frame.
    void sync();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int bubbleWidth() const;
    void scrollToEnd();

    AiState &m_state;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QList<AiMessageEntry *> m_entries;
    QTimer m_frame;
    QTimer m_scrollDelay;
    QPropertyAnimation *m_scroll;
};
