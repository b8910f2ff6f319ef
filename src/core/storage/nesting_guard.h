#pragma once

// Counts how deep values are nested while they are read or written, and refuses more than
// maxDepth levels so that hostile or runaway input cannot exhaust the stack.
class NestingGuard
{
public:
    static constexpr int maxDepth = 64;

    explicit NestingGuard(int &depth);
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;

private:
    int &m_depth;
};
