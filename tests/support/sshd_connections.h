#pragma once

class SshdFixture;

// The processes a fixture's sshd forked for its connections, found by their parent process.
class SshdConnections
{
public:
    // Kills them and everything they started (the shells), as a dropped network would end them;
    // returns how many processes went.
    static int killAll(const SshdFixture &sshd);
};
