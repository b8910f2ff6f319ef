/*
 * Checks how a host is pinged without starting a process: the argument list for the ping tool, the
 * filter for addresses and the reading of the tool's output. The reading has three outcomes. A
 * reply gives its time in whole milliseconds, a host that did not answer or whose name did not
 * resolve gives -1, and output that does not settle the matter gives no value.
 */
#include "platform/ping_command.h"

#include <gtest/gtest.h>

namespace {

TEST(PingCommandTest, AddressIsOneArgumentAfterTheOptions)
{
    // The closing -- ends the options, so an address such as "-c 9" is taken as a host and not as
    // a second count. It stays one list item, space included.
    const QStringList options = {"-4", "-n", "-c", "1", "-W", "2", "-t", "255", "--"};
    for (const QString address : {"127.0.0.1", "-c 9", "; rm x", "$(reboot)"})
        EXPECT_EQ(PingCommand::arguments(address), options + QStringList{address}) << address.toStdString();
}

TEST(PingCommandTest, OnlyPlainHostNamesAndAddressesMayBePinged)
{
    for (const QString address : {"127.0.0.1", "10.0.0.1", "example.org", "example.org.", "web-1", "db_2.internal",
                                  "3com.net", "::1", "fe80::1%eth0", "2001:db8::8a2e:370:7334"})
        EXPECT_TRUE(PingCommand::isPlainAddress(address)) << address.toStdString();
    // Nothing is trimmed: a space in front or behind, or a closing line break, is enough for a
    // refusal. A hyphen may stand inside a name, as in web-1, but not at its start or end.
    for (const QString address : {"", "-t", "-n 5", "-", "web-", "a..b", " 10.0.0.1", "10.0.0.1 ", "10.0.0.1 -t",
                                  "a b", "; rm x", "$(reboot)", "`id`", "host\n", "/etc/passwd", "\\\\server",
                                  "a&b", "x|y", "\"q\"", "主机.example"})
        EXPECT_FALSE(PingCommand::isPlainAddress(address)) << address.toStdString();
}

TEST(PingCommandTest, ReadsTheFirstResultOfTheToolsOutput)
{
    const struct
    {
        const char *name;
        // The summary's "time 0ms" must not be taken for a reply time; only the reply line has
        // "time=". Otherwise a time-out would read as a very fast answer.
        QByteArray output;
        // Fractions are dropped, so 12.7 gives 12, but 0.045 is raised to 1 instead of becoming 0.
        // Lines starting with "ping:" need care: a failed name lookup gives -1, while "Operation
        // not permitted" says nothing about the host and gives no value.
        std::optional<int> latency;
    } cases[] = {
        {"sub-millisecond reply counts as 1",
         "PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n"
         "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.045 ms\n\n"
         "--- 127.0.0.1 ping statistics ---\n"
         "1 packets transmitted, 1 received, 0% packet loss, time 0ms\n"
         "rtt min/avg/max/mdev = 0.045/0.045/0.045/0.000 ms\n",
         1},
        {"fraction is cut, not rounded", "64 bytes from 10.0.0.1: icmp_seq=1 ttl=57 time=12.7 ms\n", 12},
        {"whole figure", "64 bytes from 10.0.0.1: icmp_seq=1 ttl=57 time=140 ms\n", 140},
        {"busybox wording", "64 bytes from 10.0.0.1: seq=0 ttl=64 time=3.912 ms\n", 3},
        {"time-out leaves only the summary",
         "PING 192.0.2.1 (192.0.2.1) 56(84) bytes of data.\n\n"
         "--- 192.0.2.1 ping statistics ---\n"
         "1 packets transmitted, 0 received, 100% packet loss, time 0ms\n",
         -1},
        {"unreachable",
         "PING 10.9.9.9 (10.9.9.9) 56(84) bytes of data.\n"
         "From 10.0.0.1 icmp_seq=1 Destination Host Unreachable\n\n"
         "1 packets transmitted, 0 received, +1 errors, 100% packet loss, time 0ms\n",
         -1},
        {"an error before a reply decides",
         "From 10.0.0.1 icmp_seq=1 Time to live exceeded\n64 bytes from 10.0.0.2: icmp_seq=1 ttl=64 time=5 ms\n", -1},
        {"unknown host", "ping: nosuch.invalid: Name or service not known\n", -1},
        {"started by path", "/usr/bin/ping: -c 9: Name or service not known\n", -1},
        {"no resolver", "ping: example.org: Temporary failure in name resolution\n", -1},
        {"nothing printed", "", std::nullopt},
        {"stopped before a result", "PING 10.0.0.1 (10.0.0.1) 56(84) bytes of data.\n", std::nullopt},
        {"the tool itself failed", "ping: socket: Operation not permitted\n", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PingCommand::latency(c.output), c.latency) << c.name;
}

} // namespace
