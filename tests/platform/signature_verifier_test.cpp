/*
 * Checks that an installer is accepted only if it is unchanged, has nothing added and is signed by
 * the expected publisher under the given root. The fixture builds its material with command-line
 * tools: a root certificate, two code signing certificates issued by it and a small unsigned
 * program image. The test signs copies of that image, damages some and compares the verdicts. A
 * valid file comes with an empty reason, an invalid one has to explain itself. Without
 * osslsigncode the test is skipped.
 */
#include "platform/authenticode_verifier.h"
#include "support/command_runner.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using Verdict = SignatureVerifier::Verdict;

// A minimal PE32 image: headers and one 512-byte code section.
QByteArray portableExecutable()
{
    // The size is 0x200 for the headers, padded to the file alignment, plus 0x200 for the code.
    // Fields not set below stay zero.
    QByteArray image(0x400, '\0');
    // PE fields are little-endian whatever the host. The offsets count from the start of the file
    // and are not checked against its size.
    const auto put16 = [&image](int at, quint16 value) { qToLittleEndian(value, image.data() + at); };
    const auto put32 = [&image](int at, quint32 value) { qToLittleEndian(value, image.data() + at); };
    image[0] = 'M';
    image[1] = 'Z';
    // Offset 60 of the DOS header tells where the PE signature starts, here right behind that
    // 64-byte header.
    put32(60, 64);
    // The length is passed because the literal holds zero bytes, where a plain C string would end.
    image.replace(64, 4, QByteArray("PE\0\0", 4));
    put16(68, 0x14c);  // i386
    put16(70, 1);      // one section
    put16(84, 224);    // optional header size
    put16(86, 0x0102); // executable, 32-bit
    // 64 for the DOS header, 4 for the signature and 20 for the COFF header make 88.
    const int optional = 88;
    put16(optional, 0x10b);
    put32(optional + 4, 512);          // code size
    put32(optional + 16, 0x1000);      // entry point
    put32(optional + 20, 0x1000);      // code base
    put32(optional + 28, 0x400000);    // image base
    put32(optional + 32, 0x1000);      // section alignment
    put32(optional + 36, 0x200);       // file alignment
    put16(optional + 40, 6);           // OS version
    put16(optional + 48, 6);           // subsystem version
    // In memory the headers and the section take one unit of 0x1000 each, although each fills only
    // 0x200 on disk.
    put32(optional + 56, 0x2000);      // image size
    put32(optional + 60, 0x200);       // headers size
    put16(optional + 68, 3);           // console
    put32(optional + 72, 0x100000);
    put32(optional + 76, 0x1000);
    put32(optional + 80, 0x100000);
    put32(optional + 84, 0x1000);
    put32(optional + 92, 16);          // data directories
    // The section table follows the optional header, whose 224 bytes are 96 of fields and 16
    // directories of 8 bytes. This must agree with the size written at offset 84.
    const int section = optional + 224;
    image.replace(section, 5, ".text");
    put32(section + 8, 512);
    put32(section + 12, 0x1000);
    put32(section + 16, 512);
    put32(section + 20, 0x200);
    put32(section + 36, 0x60000020);
    // File offset 0x200 is loaded at the entry point 0x1000, so this return instruction is the
    // first to run and the program would end at once.
    image[0x200] = char(0xC3);
    // The text is 21 bytes long and replaces as many, so the image keeps its size. It covers 0x201
    // to 0x215, which includes the byte that the test changes at 0x210.
    image.replace(0x201, 21, "Ovrant test installer");
    return image;
}

class SignatureVerifierTest : public ::testing::Test
{
protected:
    // The order matters: signer needs the root's key and certificate as well as the extension
    // file. A failed ASSERT inside openssl or signer ends only that helper, so the later steps
    // still run.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("osslsigncode")).isEmpty())
            GTEST_SKIP() << "osslsigncode is not installed";
        ASSERT_TRUE(m_folder.isValid());
        // With -nodes the key has no pass phrase, so no prompt can stop the run.
        openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path("ca.key"), "-out", path("ca.pem"),
                 "-days", "30", "-subj", "/CN=Test Root"});
        QFile extensions(path("ext.cnf"));
        ASSERT_TRUE(extensions.open(QIODevice::WriteOnly));
        extensions.write("extendedKeyUsage=codeSigning\nkeyUsage=digitalSignature\n");
        // openssl reads this file from another process, so the text must be written out first.
        extensions.close();
        signer("ovrant", "/CN=Ovrant");
        signer("someone", "/CN=Someone Else");
        QFile plain(path("plain.exe"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write(portableExecutable());
    }

    QString path(const QString &name) const { return m_folder.filePath(name); }

    void openssl(const QStringList &arguments)
    {
        const Result<QByteArray> ran = CommandRunner::run(QStringLiteral("openssl"), arguments);
        ASSERT_TRUE(ran.ok()) << ran.error().toStdString();
    }

    // Makes a key and a request, then has the test root issue the certificate. The name is the
    // file stem that sign looks up later; the subject is what tells the two publishers apart.
    void signer(const QString &name, const QString &subject)
    {
        openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", path(name + ".key"), "-out", path(name + ".csr"),
                 "-subj", subject});
        openssl({"x509", "-req", "-in", path(name + ".csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
                 "-CAcreateserial", "-out", path(name + ".pem"), "-days", "30", "-extfile", path("ext.cnf")});
    }

    // Signs plain.exe into a new file and returns its path. ASSERT cannot be used in a function
    // that returns a value, so after a failure the path may name no file.
    QString sign(const QString &by, const QString &out)
    {
        const Result<QByteArray> ran = CommandRunner::run(
            QStringLiteral("osslsigncode"),
            {"sign", "-certs", path(by + ".pem"), "-key", path(by + ".key"), "-in", path("plain.exe"), "-out", path(out)});
        EXPECT_TRUE(ran.ok()) << ran.error().toStdString();
        return path(out);
    }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(SignatureVerifierTest, OnlyAnUnchangedInstallerSignedByThePublisherIsValid)
{
    const QString signedFile = sign(QStringLiteral("ovrant"), QStringLiteral("signed.exe"));
    const QString foreign = sign(QStringLiteral("someone"), QStringLiteral("foreign.exe"));
    QFile::copy(signedFile, path("tampered.exe"));
    QFile tampered(path("tampered.exe"));
    ASSERT_TRUE(tampered.open(QIODevice::ReadWrite));
    // Offset 0x210 lies in the code section, so the file no longer matches its signed digest while
    // the signature itself is untouched.
    tampered.seek(0x210);
    tampered.write("X");
    tampered.close();
    QFile::copy(signedFile, path("appended.exe"));
    QFile appended(path("appended.exe"));
    ASSERT_TRUE(appended.open(QIODevice::Append));
    // The signed bytes stay as they were, so the refusal has to come from the extra data at the
    // end.
    appended.write("payload after the signature");
    appended.close();
    QFile notPe(path("notes.txt"));
    ASSERT_TRUE(notPe.open(QIODevice::WriteOnly));
    notPe.write("just text");
    notPe.close();

    // Both signers were issued by this root, so foreign.exe can fail only on the publisher's name.
    const AuthenticodeVerifier verifier(QStringLiteral("Ovrant"), path("ca.pem"));
    const struct
    {
        const char *file;
        Verdict verdict;
    } cases[] = {
        {"signed.exe", Verdict::Valid},   {"tampered.exe", Verdict::Invalid}, {"plain.exe", Verdict::Invalid},
        {"foreign.exe", Verdict::Invalid}, {"notes.txt", Verdict::Invalid},   {"missing.exe", Verdict::Invalid},
        {"appended.exe", Verdict::Invalid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const SignatureVerifier::Outcome outcome = verifier.verify(path(QString::fromLatin1(c.file)));
        EXPECT_EQ(outcome.verdict, c.verdict) << outcome.reason.toStdString();
        EXPECT_EQ(outcome.reason.isEmpty(), c.verdict == Verdict::Valid);
    }
    // Roots that do not hold the publisher's chain, and roots that cannot be read.
    EXPECT_EQ(AuthenticodeVerifier(QStringLiteral("Ovrant"), path("ovrant.pem")).verify(signedFile).verdict, Verdict::Invalid);
    // none.pem is never made. Without roots the check cannot be carried out, which says nothing
    // about the file, hence CannotVerify and not Invalid.
    EXPECT_EQ(AuthenticodeVerifier(QStringLiteral("Ovrant"), path("none.pem")).verify(signedFile).verdict, Verdict::CannotVerify);
    // The system's roots do not know the test root.
    EXPECT_NE(SignatureVerifier::forPlatform()->verify(signedFile).verdict, Verdict::Valid);
}
