/*
 * Compares the leading bytes of a candidate file with those of the running program. On Windows it
 * compares the PE machine field; elsewhere it compares the ELF class, byte order and machine, and
 * requires an executable or shared-object type. The field readers return 0 for any field that lies
 * beyond the bytes given, so a short head is never read out of bounds. The reference head is read
 * from the running program on the first check and kept afterwards.
 */
#include "ExecutableCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

namespace ExecutableCheck {

namespace {

quint16 read16(const QByteArray &bytes, qsizetype offset, bool littleEndian)
{
    // Returns 0 when the two bytes do not lie wholly inside bytes, for example offset 19 in a
    // 20-byte head.
    if (offset < 0 || offset + 2 > bytes.size())
        return 0;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData() + offset);
    return littleEndian ? qFromLittleEndian<quint16>(data) : qFromBigEndian<quint16>(data);
}

#if defined(Q_OS_WIN)

quint32 read32(const QByteArray &bytes, qsizetype offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData() + offset));
}

// The machine field of a PE image ("MZ" stub, then "PE\0\0" at the offset stored at 0x3C);
// 0 when the bytes are no PE image.
quint16 peMachine(const QByteArray &head)
{
    if (!head.startsWith("MZ"))
        return 0;
    const quint32 peOffset = read32(head, 0x3C);
    // The signature must lie inside the head; a PE header placed past the bytes given counts as no
    // PE image.
    if (peOffset > quint32(head.size() - 6) || head.mid(peOffset, 4) != QByteArray("PE\0\0", 4))
        return 0;
    return read16(head, peOffset + 4, true);
}

#else

struct ElfIdentity
{
    bool valid = false;
    char wordSize = 0;   // 1: 32 bits, 2: 64 bits
    char byteOrder = 0;  // 1: little endian, 2: big endian
    quint16 type = 0;
    quint16 machine = 0;
};

ElfIdentity elfIdentity(const QByteArray &head)
{
    ElfIdentity identity;
    // Twenty bytes cover the identity bytes and the type and machine fields at offsets 16 and 18.
    if (head.size() < 20 || !head.startsWith("\x7f" "ELF"))
        return identity;
    identity.wordSize = head.at(4);
    identity.byteOrder = head.at(5);
    // Any other class or data byte leaves valid false, so the candidate is rejected.
    if ((identity.wordSize != 1 && identity.wordSize != 2) || (identity.byteOrder != 1 && identity.byteOrder != 2))
        return identity;
    const bool little = identity.byteOrder == 1;
    identity.type = read16(head, 16, little);
    identity.machine = read16(head, 18, little);
    identity.valid = true;
    return identity;
}

#endif

} // namespace

bool isExecutableLike(const QByteArray &head, const QByteArray &reference)
{
#if defined(Q_OS_WIN)
    const quint16 machine = peMachine(head);
    // The test machine != 0 rejects the case where both inputs are non-PE, which would otherwise
    // match as 0 == 0.
    return machine != 0 && machine == peMachine(reference);
#else
    constexpr quint16 Executable = 2;
    constexpr quint16 SharedObject = 3;  // position-independent executables are of this type
    const ElfIdentity candidate = elfIdentity(head);
    const ElfIdentity own = elfIdentity(reference);
    // Both sides must be valid, so an unreadable running program makes every candidate fail.
    return candidate.valid && own.valid && (candidate.type == Executable || candidate.type == SharedObject)
        && candidate.wordSize == own.wordSize && candidate.byteOrder == own.byteOrder
        && candidate.machine == own.machine;
#endif
}

QByteArray runningProgramHead()
{
    QFile self(QCoreApplication::applicationFilePath());
    return self.open(QIODevice::ReadOnly) ? self.read(HeadSize) : QByteArray();
}

bool isPlatformExecutable(const QByteArray &head)
{
    // This is read once, on the first call, and reused for the life of the process.
    static const QByteArray reference = runningProgramHead();
    return isExecutableLike(head, reference);
}

} // namespace ExecutableCheck
