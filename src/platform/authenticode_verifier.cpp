/*
 * Decides whether an executable image carries a valid signature from the expected publisher. The
 * image's headers are read first to find the certificate table, then the PKCS#7 signature in it is
 * parsed for the digest that was signed. That digest is compared with one computed over the image,
 * and only then is the signature itself checked against the trusted roots and its signer's name
 * compared. Both links are needed: the digest ties the file to the signed content, and the
 * signature ties that content to a signer. The first check that fails decides the outcome and its
 * reason.
 */
#include "platform/authenticode_verifier.h"

#include <QFile>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>
#include <optional>

namespace {

using Verdict = SignatureVerifier::Verdict;
using Outcome = SignatureVerifier::Outcome;

constexpr char kIndirectDataOid[] = "1.3.6.1.4.1.311.2.1.4";
constexpr quint16 kPe32 = 0x10b;
constexpr quint16 kPe32Plus = 0x20b;
constexpr quint16 kSignedDataCertificate = 0x0002;
constexpr int kSecurityDirectory = 4;

// The free function is a template argument, so the deleter has no state and needs no value when a
// pointer is built.
template <typename T, void (*Free)(T *)>
struct Deleter
{
    void operator()(T *object) const { Free(object); }
};
using Pkcs7 = std::unique_ptr<PKCS7, Deleter<PKCS7, PKCS7_free>>;
using Store = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Md = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
// The signers' stack holds references into the signature; only the stack itself is freed.
struct CertsFree
{
    void operator()(STACK_OF(X509) *certificates) const { sk_X509_free(certificates); }
};
using Certs = std::unique_ptr<STACK_OF(X509), CertsFree>;

Outcome invalid(const QString &reason)
{
    return {Verdict::Invalid, reason};
}

// Reads up to four little-endian bytes, or gives nothing when they would reach outside the data.
// It works from the last byte down: 0B 02 is read as 0x02, then 0x020B.
std::optional<quint32> le(const QByteArray &bytes, qint64 at, int size)
{
    if (at < 0 || at + size > bytes.size())
        return std::nullopt;
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// Where the parts that the signature leaves out of the file's digest lie.
struct PeLayout
{
    qint64 checksum = 0;
    qint64 securityEntry = 0;
    qint64 certificates = 0;
    qint64 certificatesSize = 0;
};

std::optional<PeLayout> layoutOf(const QByteArray &image)
{
    if (!image.startsWith("MZ"))
        return std::nullopt;
    // The DOS header keeps the file offset of the PE header at byte 60.
    const std::optional<quint32> header = le(image, 60, 4);
    if (!header || image.mid(*header, 4) != QByteArray("PE\0\0", 4))
        return std::nullopt;
    // The optional header follows the 4-byte PE signature and the 20-byte COFF header.
    const qint64 optional = qint64(*header) + 24;
    const std::optional<quint32> magic = le(image, optional, 2);
    if (!magic || (*magic != kPe32 && *magic != kPe32Plus))
        return std::nullopt;
    // The data directories start 96 bytes into a PE32 optional header and 112 bytes into a PE32+
    // one, whose address fields are wider. Their count is the four bytes just before them.
    const qint64 directories = optional + (*magic == kPe32 ? 96 : 112);
    const std::optional<quint32> count = le(image, directories - 4, 4);
    // The security directory has index 4, so at least five entries must exist before its entry may
    // be read.
    if (!count || *count <= kSecurityDirectory)
        return std::nullopt;
    PeLayout layout;
    layout.checksum = optional + 64;
    // Each entry takes 8 bytes, so this one starts 32 bytes into the directories: at optional +
    // 128 for PE32 and optional + 144 for PE32+.
    layout.securityEntry = directories + 8 * kSecurityDirectory;
    const std::optional<quint32> offset = le(image, layout.securityEntry, 4);
    const std::optional<quint32> size = le(image, layout.securityEntry + 4, 4);
    if (!offset || !size)
        return std::nullopt;
    // Unlike the other directories, this one gives a file offset and not a virtual address, so it
    // can index the image directly.
    layout.certificates = *offset;
    layout.certificatesSize = *size;
    return layout;
}

// The digest Authenticode signs: the whole file before its certificate table, without the
// checksum and the certificate table's directory entry.
std::optional<QByteArray> imageDigest(const QByteArray &image, const PeLayout &layout, const EVP_MD *algorithm)
{
    Md context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), algorithm, nullptr) != 1)
        return std::nullopt;
    // A range that runs backwards is refused, as its length would turn into a huge size_t. The
    // ranges ascend and end at the certificate table, which the caller has already matched to the
    // end of the image.
    const auto add = [&](qint64 from, qint64 to) {
        return to >= from && EVP_DigestUpdate(context.get(), image.constData() + from, size_t(to - from)) == 1;
    };
    // The gaps are the 4-byte checksum and the 8-byte directory entry. Signing changes both, so
    // they cannot be part of the digest.
    if (!add(0, layout.checksum) || !add(layout.checksum + 4, layout.securityEntry)
        || !add(layout.securityEntry + 8, layout.certificates))
        return std::nullopt;
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char *>(digest.data()), &length) != 1)
        return std::nullopt;
    // The buffer has room for the longest digest; SHA-256, for example, leaves 32 bytes of it.
    digest.resize(length);
    return digest;
}

// One DER element: its content, and what follows it.
struct Element
{
    const unsigned char *content = nullptr;
    long length = 0;
    int tag = 0;
    const unsigned char *next = nullptr;
};

std::optional<Element> element(const unsigned char *at, long available)
{
    Element read;
    int objectClass = 0;
    const unsigned char *p = at;
    // The call moves p past the tag and length bytes, so p then points at the content. Bit 0x80 in
    // its result marks an error.
    if (ASN1_get_object(&p, &read.length, &read.tag, &objectClass, available) & 0x80)
        return std::nullopt;
    read.content = p;
    read.next = p + read.length;
    if (read.next > at + available)
        return std::nullopt;
    return read;
}

// SpcIndirectDataContent ::= SEQUENCE { data, messageDigest DigestInfo }; DigestInfo ::=
// SEQUENCE { digestAlgorithm AlgorithmIdentifier, digest OCTET STRING }.
struct SignedDigest
{
    const EVP_MD *algorithm = nullptr;
    QByteArray digest;
};

// Steps over the data element to the DigestInfo beside it, then goes down into the algorithm
// identifier for its OID. Every step depends on the one before, so a missing element carries
// through as an empty optional to the next check.
std::optional<SignedDigest> signedDigestOf(const Element &indirect)
{
    const std::optional<Element> data = element(indirect.content, indirect.length);
    if (!data)
        return std::nullopt;
    const long rest = long(indirect.content + indirect.length - data->next);
    const std::optional<Element> info = element(data->next, rest);
    const std::optional<Element> algorithmId = info ? element(info->content, info->length) : std::nullopt;
    const std::optional<Element> oid = algorithmId ? element(algorithmId->content, algorithmId->length) : std::nullopt;
    if (!oid || oid->tag != V_ASN1_OBJECT)
        return std::nullopt;
    // The digest is the sibling after the algorithm identifier, so the space left is counted from
    // there to the end of DigestInfo.
    const std::optional<Element> octets = element(algorithmId->next, long(info->content + info->length - algorithmId->next));
    if (!octets || octets->tag != V_ASN1_OCTET_STRING)
        return std::nullopt;
    const unsigned char *oidStart = algorithmId->content;
    // The decoder wants the OID with its own tag and length, hence the start of the identifier's
    // content and not the OID's content. It advances the pointer it is given, so it gets a
    // separate one.
    ASN1_OBJECT *object = d2i_ASN1_OBJECT(nullptr, &oidStart, long(oid->next - algorithmId->content));
    if (!object)
        return std::nullopt;
    const EVP_MD *algorithm = EVP_get_digestbyobj(object);
    // The object was allocated by the decoder and is freed here; the digest method belongs to
    // OpenSSL and stays valid.
    ASN1_OBJECT_free(object);
    if (!algorithm)
        return std::nullopt;
    return SignedDigest{algorithm, QByteArray(reinterpret_cast<const char *>(octets->content), int(octets->length))};
}

QString commonName(X509 *certificate)
{
    char name[256] = {};
    // The result is the length without the closing zero, or a negative value when the subject has
    // no common name, which becomes an empty string.
    const int length = X509_NAME_get_text_by_NID(X509_get_subject_name(certificate), NID_commonName, name, sizeof name);
    return length < 0 ? QString() : QString::fromUtf8(name, length);
}

} // namespace

AuthenticodeVerifier::AuthenticodeVerifier(QString publisher, QString rootsFile)
    : m_publisher(std::move(publisher)), m_rootsFile(std::move(rootsFile))
{
}

SignatureVerifier::Outcome AuthenticodeVerifier::verify(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return invalid(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    // The size is checked before the whole file is read into memory.
    if (file.size() > kMaxFileBytes)
        return invalid(QStringLiteral("%1 is too large for an installer").arg(path));
    return verifyImage(file.readAll());
}

SignatureVerifier::Outcome AuthenticodeVerifier::verifyImage(const QByteArray &image) const
{
    const std::optional<PeLayout> layout = layoutOf(image);
    if (!layout)
        return invalid(QStringLiteral("not a Windows executable"));
    if (layout->certificatesSize == 0)
        return invalid(QStringLiteral("the installer is not signed"));
    // Bytes after the certificate table would be covered by no digest.
    if (layout->certificates + layout->certificatesSize != image.size())
        return invalid(QStringLiteral("the installer holds data outside its signature"));
    // An entry in the table starts with a 4-byte length, a 2-byte revision and a 2-byte type; the
    // signature follows at byte 8. The length counts these 8 bytes too.
    const std::optional<quint32> length = le(image, layout->certificates, 4);
    const std::optional<quint32> type = le(image, layout->certificates + 6, 2);
    // A length below 8 would make the subtraction further down negative. A type that could not be
    // read is an empty optional and so also differs from the constant.
    if (!length || *length < 8 || layout->certificates + *length > image.size() || type != kSignedDataCertificate)
        return invalid(QStringLiteral("the certificate table is damaged"));
    const auto *der = reinterpret_cast<const unsigned char *>(image.constData() + layout->certificates + 8);
    Pkcs7 signature(d2i_PKCS7(nullptr, &der, long(*length - 8)));
    if (!signature || !PKCS7_type_is_signed(signature.get()))
        return invalid(QStringLiteral("the signature cannot be read"));
    PKCS7 *contents = signature->d.sign->contents;
    char oid[64] = {};
    // The last argument asks for the dotted number instead of a name, so the result can be
    // compared with the constant.
    OBJ_obj2txt(oid, sizeof oid, contents->type, 1);
    ASN1_TYPE *other = contents->d.other;
    // The type has to be checked before value.sequence is used, because value is a union.
    if (qstrcmp(oid, kIndirectDataOid) != 0 || !other || other->type != V_ASN1_SEQUENCE)
        return invalid(QStringLiteral("the signature is not an Authenticode signature"));
    const std::optional<Element> indirect = element(other->value.sequence->data, other->value.sequence->length);
    const std::optional<SignedDigest> signedDigest = indirect ? signedDigestOf(*indirect) : std::nullopt;
    if (!signedDigest)
        return invalid(QStringLiteral("the signed digest cannot be read"));
    // A digest that could not be computed is an empty optional, which also compares as different
    // and is rejected here.
    if (imageDigest(image, *layout, signedDigest->algorithm) != signedDigest->digest)
        return invalid(QStringLiteral("the installer was changed after it was signed"));

    Store roots(X509_STORE_new());
    // Unreadable roots say nothing about the file, so this gets its own verdict instead of
    // Invalid.
    if (!roots || X509_STORE_load_file(roots.get(), m_rootsFile.toLocal8Bit().constData()) != 1)
        return {Verdict::CannotVerify, QStringLiteral("cannot read the trusted roots %1").arg(m_rootsFile)};
    // Code-signing certificates are not e-mail certificates, which PKCS#7 checks for by default.
    X509_STORE_set_purpose(roots.get(), X509_PURPOSE_ANY);
    // The signature covers the content of SpcIndirectDataContent, without its own header.
    Bio signedContent(BIO_new_mem_buf(indirect->content, int(indirect->length)));
    // With no flags set, both the signature over the content and the signer's chain to the roots
    // are checked.
    if (PKCS7_verify(signature.get(), nullptr, roots.get(), signedContent.get(), nullptr, 0) != 1)
        return invalid(QStringLiteral("the signature does not hold or is not from a trusted publisher"));
    Certs signers(PKCS7_get0_signers(signature.get(), nullptr, 0));
    // The name check below looks at one certificate, so a second signer would go unchecked.
    if (!signers || sk_X509_num(signers.get()) != 1)
        return invalid(QStringLiteral("the installer has no single signer"));
    const QString signer = commonName(sk_X509_value(signers.get(), 0));
    if (signer != m_publisher)
        return invalid(QStringLiteral("signed by %1, not %2").arg(signer, m_publisher));
    return {Verdict::Valid, {}};
}
