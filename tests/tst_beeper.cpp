#include "platform/sound/CanberraBeeper.h"
#include "platform/sound/CanberraSound.h"
#include "platform/sound/SoundBackend.h"

#include <QtTest>

#include <atomic>
#include <dlfcn.h>
#include <memory>
#include <semaphore>

namespace {

// A sound server that takes each bell and then hangs until the test lets it
// go, and fails every time.
class StuckSound : public SoundBackend
{
public:
    bool playBell() override
    {
        entered.release();
        gate.acquire();
        ++calls;
        return false;
    }

    std::counting_semaphore<> entered{0};
    std::counting_semaphore<> gate{0};
    std::atomic<int> calls = 0;
};

// Passes every bell on to another backend and counts those it played. Each
// played bell, like each one rung by the fallback, releases `handled`.
class WatchedSound : public SoundBackend
{
public:
    WatchedSound(std::unique_ptr<SoundBackend> inner, std::counting_semaphore<> &handled)
        : m_inner(std::move(inner))
        , m_handled(handled)
    {}

    bool playBell() override
    {
        const bool played = m_inner->playBell();
        if (played) {
            ++plays;
            m_handled.release();
        }
        return played;
    }

    std::atomic<int> plays = 0;

private:
    std::unique_ptr<SoundBackend> m_inner;
    std::counting_semaphore<> &m_handled;
};

class FineSound : public SoundBackend
{
public:
    bool playBell() override { return true; }
};

class DeadSound : public SoundBackend
{
public:
    bool playBell() override { return false; }
};

// Counts the bells rung instead; `rung` is released by each of them (and by
// a WatchedSound for each bell it played).
struct Fallbacks
{
    std::counting_semaphore<> rung{0};
    std::atomic<int> count = 0;

    std::function<void()> bell()
    {
        return [this] {
            ++count;
            rung.release();
        };
    }
};

} // namespace

class tst_Beeper : public QObject
{
    Q_OBJECT

private slots:
    // First: no other test may have played a bell before it.
    void soundLibraryLoadsAtTheFirstBell();
    void missingSoundLibraryRingsTheBellInstead();
    void workerStartsAtTheFirstBeep();
    void stuckServerBlocksNeitherCallerNorLaterBeeps();
    void everyCallIsPlayed_data();
    void everyCallIsPlayed();
    void realBackendWithoutSoundServerIsNoError();
};

namespace {

bool soundLibraryIsLoaded()
{
    void *handle = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

// The program starts without the sound libraries; whatever the machine's sound, the first
// bell loads them.
void tst_Beeper::soundLibraryLoadsAtTheFirstBell()
{
    QVERIFY(!soundLibraryIsLoaded());
    CanberraSound sound;
    QVERIFY(!soundLibraryIsLoaded());
    sound.playBell();
    QVERIFY(soundLibraryIsLoaded());
}

void tst_Beeper::missingSoundLibraryRingsTheBellInstead()
{
    Fallbacks fallbacks;
    CanberraBeeper beeper(std::make_unique<CanberraSound>(QStringLiteral("zantorin-no-such-sound")),
                          fallbacks.bell());
    beeper.beep();
    fallbacks.rung.acquire();
    QCOMPARE(fallbacks.count.load(), 1);
}

namespace {

qsizetype threadsOfThisProcess()
{
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

} // namespace

// A program that never beeps never starts the thread that plays the beeps.
void tst_Beeper::workerStartsAtTheFirstBeep()
{
    const qsizetype before = threadsOfThisProcess();
    Fallbacks fallbacks;
    CanberraBeeper beeper(std::make_unique<DeadSound>(), fallbacks.bell());
    QCOMPARE(threadsOfThisProcess(), before);
    beeper.beep();
    fallbacks.rung.acquire();
    QCOMPARE(threadsOfThisProcess(), before + 1);
}

void tst_Beeper::stuckServerBlocksNeitherCallerNorLaterBeeps()
{
    auto owned = std::make_unique<StuckSound>();
    StuckSound &sound = *owned;
    Fallbacks fallbacks;
    CanberraBeeper beeper(std::move(owned), fallbacks.bell());

    // The alarm and the countdown in one tick: both calls come back while the
    // server is still holding the first bell.
    beeper.beep();
    beeper.beep();
    sound.entered.acquire();
    QCOMPARE(sound.calls.load(), 0);
    QCOMPARE(fallbacks.count.load(), 0);

    sound.gate.release();
    fallbacks.rung.acquire();
    sound.entered.acquire();
    sound.gate.release();
    fallbacks.rung.acquire();
    QCOMPARE(sound.calls.load(), 2);
    QCOMPARE(fallbacks.count.load(), 2);
}

void tst_Beeper::everyCallIsPlayed_data()
{
    QTest::addColumn<bool>("serverWorks");
    QTest::addColumn<int>("beeps");
    QTest::newRow("two in one tick, played") << true << 2;
    QTest::newRow("two in one tick, no server") << false << 2;
    QTest::newRow("a minute of alarm and countdown") << true << 120;
    QTest::newRow("a minute of alarm and countdown, no server") << false << 120;
}

void tst_Beeper::everyCallIsPlayed()
{
    QFETCH(bool, serverWorks);
    QFETCH(int, beeps);
    std::unique_ptr<SoundBackend> inner;
    if (serverWorks)
        inner = std::make_unique<FineSound>();
    else
        inner = std::make_unique<DeadSound>();
    Fallbacks fallbacks;
    auto owned = std::make_unique<WatchedSound>(std::move(inner), fallbacks.rung);
    WatchedSound &sound = *owned;
    CanberraBeeper beeper(std::move(owned), fallbacks.bell());

    for (int i = 0; i < beeps; ++i)
        beeper.beep();
    for (int i = 0; i < beeps; ++i)
        fallbacks.rung.acquire();

    QCOMPARE(sound.plays.load(), serverWorks ? beeps : 0);
    QCOMPARE(fallbacks.count.load(), serverWorks ? 0 : beeps);
}

// Whatever this machine has in the way of sound, the real backend answers,
// and every bell it cannot play is rung by the fallback instead.
void tst_Beeper::realBackendWithoutSoundServerIsNoError()
{
    Fallbacks fallbacks;
    auto owned = std::make_unique<WatchedSound>(std::make_unique<CanberraSound>(), fallbacks.rung);
    WatchedSound &sound = *owned;
    CanberraBeeper beeper(std::move(owned), fallbacks.bell());

    beeper.beep();
    beeper.beep();
    fallbacks.rung.acquire();
    fallbacks.rung.acquire();
    QCOMPARE(sound.plays.load() + fallbacks.count.load(), 2);
}

QTEST_MAIN(tst_Beeper)
#include "tst_beeper.moc"
