/*
 * Starts one helper process for a wake and judges beforehand whether it could work. canWake() asks
 * able() and reports a no once; wakeAt() starts the helper without asking. If the helper then
 * exits for want of the capability, the finished handler sets m_unable, and able() answers false
 * from there on. wakeAt() and the destructor both go through cancel(), so at most one helper is
 * kept at a time.
 */
#include "platform/wake/HelperWakeAlarm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>

#include <linux/capability.h>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int noCapability = 3; // the helper's status without CAP_WAKE_ALARM

// Builds the value from the last byte down, whatever the machine's byte order: 01 00 00 02 gives
// 0x02000001. The caller must make sure that four bytes are there from that position.
quint32 littleEndian32(const QByteArray &bytes, int at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The kernel returns the capabilities as two 32-bit words, so number 35 is bit 3 of word 1. A
// failed call counts as not held.
bool processHolds(int capability)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[capability / 32].effective & (1u << (capability % 32))) != 0;
}

} // namespace

HelperWakeAlarm::HelperWakeAlarm()
    : HelperWakeAlarm(besideProgram())
{}

HelperWakeAlarm::HelperWakeAlarm(const QString &helper)
    : m_helper(helper)
{}

HelperWakeAlarm::~HelperWakeAlarm()
{
    cancel();
}

QString HelperWakeAlarm::besideProgram(const QString &programFolder)
{
    const QString folder =
        programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    return QDir::cleanPath(folder +
                           QStringLiteral("/../" ZANTORIN_LIBEXEC_DIR "/zantorin/zantorin-wake"));
}

bool HelperWakeAlarm::grantsWakeAlarm(const QByteArray &attribute)
{
    // struct vfs_cap_data (revision 2) or vfs_ns_cap_data (revision 3): the magic and flags,
    // then the permitted and inheritable words of the low and the high 32 capabilities.
    if (attribute.size() < 20)
        return false;
    const quint32 magic = littleEndian32(attribute, 0);
    const quint32 revision = magic & VFS_CAP_REVISION_MASK;
    if (revision != VFS_CAP_REVISION_2 && revision != VFS_CAP_REVISION_3)
        return false;
    // Without this flag the helper would start with the capability permitted but not in effect.
    if ((magic & VFS_CAP_FLAGS_EFFECTIVE) == 0)
        return false;
    const int word = CAP_WAKE_ALARM / 32;
    // Each word pair takes 8 bytes after the 4 of the magic, permitted first. CAP_WAKE_ALARM is
    // 35, so this reads word 1 at offset 12 and tests bit 3.
    const quint32 permitted = littleEndian32(attribute, 4 + 8 * word);
    return (permitted & (1u << (CAP_WAKE_ALARM % 32))) != 0;
}

bool HelperWakeAlarm::able() const
{
    if (m_unable)
        return false;
    const QFileInfo file(m_helper);
    if (!file.isFile() || !file.isExecutable())
        return false;
    // A process that holds the capability needs no grant in the helper's file, so the attribute is
    // not read.
    if (processHolds(CAP_WAKE_ALARM))
        return true;
    // Either condition keeps a file's capability from taking effect when the helper is started.
    if (prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0) == 1 ||
        prctl(PR_CAPBSET_READ, CAP_WAKE_ALARM, 0, 0, 0) != 1)
        return false;
    const QByteArray path = QFile::encodeName(m_helper);
    QByteArray attribute(64, '\0');
    const ssize_t size =
        getxattr(path.constData(), "security.capability", attribute.data(), attribute.size());
    // A missing attribute, or one too long for the buffer, ends here as not granted.
    if (size <= 0)
        return false;
    attribute.truncate(size);
    return grantsWakeAlarm(attribute);
}

bool HelperWakeAlarm::canWake()
{
    const bool can = able();
    if (!can)
        sayCannotWake();
    return can;
}

bool HelperWakeAlarm::wakeAt(const QDateTime &at)
{
    cancel();
    m_running = std::make_unique<QProcess>();
    QProcess &helper = *m_running;
    helper.setProgram(m_helper);
    helper.setArguments({QString::number(at.toSecsSinceEpoch())});
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.setInputChannelMode(QProcess::ForwardedInputChannel);
    QObject::connect(&helper, &QProcess::finished, [this](int status, QProcess::ExitStatus how) {
        // Only a normal exit carries a status of the helper's own; a crash says nothing about the
        // capability.
        if (how == QProcess::NormalExit && status == noCapability) {
            m_unable = true;
            sayCannotWake();
        }
    });
    helper.start();
    // True means only that the helper has started; a lack of the capability shows later, when it
    // finishes.
    return helper.waitForStarted(5000);
}

void HelperWakeAlarm::cancel()
{
    if (!m_running)
        return;
    // Ended by its pid; one that fired has ended already.
    const std::unique_ptr<QProcess> helper = std::move(m_running);
    // Disconnected before it is ended, so the finished handler does not run for a cancelled wake.
    helper->disconnect();
    if (helper->state() != QProcess::NotRunning) {
        helper->terminate();
        // Asked to end first and killed after a second, so cancelling waits about two seconds at
        // most.
        if (!helper->waitForFinished(1000)) {
            helper->kill();
            helper->waitForFinished(1000);
        }
    }
}

void HelperWakeAlarm::sayCannotWake()
{
    // Marks the message as said while testing it, so repeated calls print it once for this object.
    if (std::exchange(m_said, true))
        return;
    std::fprintf(stderr,
                 "zantorin: cannot wake this computer for the alarm (%s is missing or lacks "
                 "cap_wake_alarm); an alarm it sleeps through rings late or is reported on "
                 "waking.\n",
                 qPrintable(QDir::toNativeSeparators(m_helper)));
}
