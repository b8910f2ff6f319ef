#pragma once

#include <QByteArray>

#include <mutex>
#include <vector>

// Shell output the worker read and the connection's thread has not taken yet, in the order it came, with the
// reads of one stream joined: however many service rounds the worker made meanwhile, one delivery takes what
// they read, so a busy receiver pays for a delivery per turn of its event loop rather than per read.
class ShellOutputQueue
{
public:
    struct Piece
    {
        QByteArray data;
        bool errorOutput = false;
    };
    struct Taken
    {
        std::vector<Piece> pieces;
        // Output is left for a further delivery.
        bool more = false;
    };

    // Answers whether the queue was empty, so that the caller announces one delivery for what gathers now.
    bool push(QByteArray data, bool errorOutput);
    // The oldest pieces up to about limit bytes; a piece is split where the limit falls.
    Taken take(qsizetype limit);

private:
    std::mutex m_mutex;
    std::vector<Piece> m_pieces;
};
