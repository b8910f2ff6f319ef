#pragma once

class SshdFixture;

// The processes a fixture's sshd forked for its connections, found by their parent process.
class SshdConnections
{
public:
    // Kills them and everything they started (the shells), as a dropped network would end them;
    // returns how many processes went.
    static int killAll(const SshdFixture &sshd);
    // How many connections it serves now, each a child process of the listening sshd, whatever
    // it logged when one ended.
    static int count(const SshdFixture &sshd);
};
