/*
 * One phone list in many hands, on a real Phone.dat in a temporary folder:
 * two list windows of one folder (each with its own boxes), a tool that
 * replaces or removes the file under an open window, and two processes
 * writing at once or one killed while it holds the lock. Nothing is lost or
 * brought back; a window whose view is out of date says so, reloads and
 * writes nothing; an open window follows the file.
 */
#include "FileBytes.h"
#include "KillTimer.h"
#include "TestRig.h"

#include "dialer/Phonelst.h"
#include "kit/ListControl.h"
#include "platform/files/PosixFileSystem.h"

#include <QAbstractItemView>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Compared in full by twoHands: a stale row expects exactly this one message, the other rows
// expect it to be absent.
const QString staleText = QStringLiteral(
    "The phone list was changed by another program. It has been reloaded; choose again.");

// Ties one number to each name, so a list of names fixes the whole file content and twoHands can
// compare bytes. A name missing from the table gets 555-9999.
QString numberOf(const QString &name)
{
    static const QHash<QString, QString> numbers{{"Alice", "555-0001"},  {"Bob", "555-0002"},
                                                 {"Carol", "555-0003"},  {"Dave", "555-0004"},
                                                 {"FromA", "555-0100"},  {"FromB", "555-0200"},
                                                 {"BobNew", "555-0222"}, {"CarolNew", "555-0333"},
                                                 {"X", "555-0900"},      {"Y", "555-0901"}};
    return numbers.value(name, QStringLiteral("555-9999"));
}

// Encodes the records back to back in the order given; no names give an empty file.
QByteArray listOf(const QStringList &names)
{
    QByteArray bytes;
    for (const QString &name : names)
        bytes += PhoneRecord::encode(name, numberOf(name));
    return bytes;
}

// Drops the numbers and the padding, so it shows which records are there and in what order, not
// whether their numbers are right.
QStringList namesIn(const QByteArray &bytes)
{
    QStringList names;
    for (const PhoneRecord::Record &record : PhoneRecord::decodeAll(bytes))
        names << PhoneRecord::trimBlanks(record.name);
    return names;
}

// Reads the model behind the list, that is, what the window shows, which may differ from the file
// until the window reloads.
QStringList lines(const QAbstractItemView *list)
{
    QStringList texts;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        texts << PhoneRecord::trimBlanks(list->model()->index(i, 0).data().toString());
    return texts;
}

// Gives the zero-based line, or -1 when nothing is selected.
int selectedLine(const QAbstractItemView *list)
{
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// A phone list window of the folder with boxes of its own, as a second run of the program has.
struct Side
{
    Side(TestRig &rig, const QString &folder)
        : window(dialogs, rig.files, {&text5}, rig.window->dialer(), rig.window->helpMessages(),
                 folder)
    {
        window.show();
    }

    void select(int line) { window.form().List1->selectLine(line); }
    // Runs during the first box the window shows from now on, as another hand would meanwhile.
    void meanwhile(const std::function<void()> &action)
    {
        // The flag lives in the lambda and is set before the action runs, so later boxes skip it.
        // An Add takes two answers, a name and a number; without the flag the other side could add
        // FromA twice.
        dialogs.whileShowing = [action, done = false]() mutable {
            if (!std::exchange(done, true))
                action();
        };
    }
    void add(const QString &name)
    {
        // The answers must be queued before the click, because the handler asks for them while it
        // runs: the name first, then the number.
        dialogs.inputAnswers = {name, numberOf(name)};
        window.ad_Click();
    }
    void change(int line, const QString &name)
    {
        select(line);
        dialogs.inputAnswers = {name, numberOf(name)};
        window.chnge_Click();
    }
    void remove(int line)
    {
        select(line);
        window.de_Click();
    }

    // Declared before window because its constructor is handed both: members are built in this
    // order and destroyed in reverse, so the boxes and the edit outlive the window that uses them.
    FakeDialogs dialogs;
    QLineEdit text5;
    Phonelst window;
};

// What one hand does to a list that a window has open.
enum class Case {
    AddWhileOtherAdds,
    ChangeWhileOtherDeletesFirst,
    AddWhileOtherDeletesFirst,
    StaleDeleteAfterOtherDeletesAndAdds,
    AddAfterRenameOver,
    AddAfterRemoval,
    ChangeWhileOtherDeletesSame,
    DeleteOfRecordOtherChanged,
    ChangeAfterRenameKeepingRecord,
    ChangeAfterRenameMovingRecord,
    AddWhileRemoved,
};

// What happens to the file under the single window of windowFollowsFile. Append and SameSizeChange
// write into the existing file; the others replace it by a rename or remove it.
enum class Outside { Append, SameSizeChange, RenameOver, Removal, EarlierDeleted, SelectedChanged };

} // namespace

// Needed for the enums to travel through addColumn and QFETCH. The macro specializes a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(Outside)

class tst_SharedList : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every data row, so no row sees a file that an earlier
    // one left.
    void init();
    void cleanup();

    void twoHands_data();
    void twoHands();
    void windowFollowsFile_data();
    void windowFollowsFile();
    void followingWaitsForTheBoxToClose();

    void twoProcessesAddAtOnce();
    void killedHolderBlocksNoOne();

private:
    // Goes through m_rig, so it can be called only between init and cleanup.
    QString listPath() const { return QDir(m_rig->workDir.path()).filePath(PhoneFile::fileName()); }
    // Written the way editors and sync tools write: a new file renamed over the old one.
    void replaceFromOutside(const QStringList &names);

    std::unique_ptr<TestRig> m_rig;
};

void tst_SharedList::init()
{
    m_rig = std::make_unique<TestRig>();
    QVERIFY(writeFile(listPath(), listOf({"Alice", "Bob", "Carol", "Dave"})));
}

// The windows are locals of the test functions and are gone by now, so the rig whose files and
// dialer they use can be destroyed.
void tst_SharedList::cleanup()
{
    m_rig.reset();
}

void tst_SharedList::replaceFromOutside(const QStringList &names)
{
    // Staged next to the list, which keeps the rename within one file system, where it swaps the
    // file in a single step.
    const QString staged = listPath() + QStringLiteral(".sync");
    QVERIFY(writeFile(staged, listOf(names)));
    // The POSIX call is used because QFile::rename refuses a target that already exists.
    QVERIFY(::rename(QFile::encodeName(staged).constData(),
                     QFile::encodeName(listPath()).constData()) == 0);
}

void tst_SharedList::twoHands_data()
{
    QTest::addColumn<Case>("which");
    // The names expected in the file at the end, and in both windows.
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("stale");

    QTest::newRow("B's Add box open while A adds")
        << Case::AddWhileOtherAdds << QStringList{"Alice", "Bob", "Carol", "Dave", "FromA", "FromB"}
        << false;
    QTest::newRow("B's Change open while A deletes line 0")
        << Case::ChangeWhileOtherDeletesFirst << QStringList{"Bob", "Carol", "Dave"} << true;
    // An Add refers to no existing record, so B's outdated view does not matter and the record
    // goes behind what is there now.
    QTest::newRow("B's Add open while A deletes line 0")
        << Case::AddWhileOtherDeletesFirst << QStringList{"Bob", "Carol", "Dave", "FromB"} << false;
    QTest::newRow("A deletes Alice and adds FromA; B, as it was, deletes Dave")
        << Case::StaleDeleteAfterOtherDeletesAndAdds << QStringList{"Bob", "Carol", "Dave", "FromA"}
        << true;
    QTest::newRow("replaced by a rename while open; Add")
        << Case::AddAfterRenameOver << QStringList{"X", "Y", "FromB"} << false;
    // The new file holds just the added record; the four names B still had in view must not return
    // with it.
    QTest::newRow("removed while open; Add")
        << Case::AddAfterRemoval << QStringList{"FromB"} << false;
    QTest::newRow("A deletes the record B's Change is open on")
        << Case::ChangeWhileOtherDeletesSame << QStringList{"Alice", "Carol", "Dave"} << true;
    QTest::newRow("B deletes the record A has just changed")
        << Case::DeleteOfRecordOtherChanged << QStringList{"Alice", "BobNew", "Carol", "Dave"}
        << true;
    QTest::newRow("a rename over the file between load and Change, the record in place")
        << Case::ChangeAfterRenameKeepingRecord
        << QStringList{"Alice", "BobNew", "Carol", "Dave", "X"} << false;
    QTest::newRow("a rename over the file between load and Change, the record moved")
        << Case::ChangeAfterRenameMovingRecord << QStringList{"X", "Alice", "Bob"} << true;
    QTest::newRow("removed while B's Add box is open")
        << Case::AddWhileRemoved << QStringList{"FromB"} << false;
}

void tst_SharedList::twoHands()
{
    QFETCH(Case, which);
    QFETCH(QStringList, after);
    QFETCH(bool, stale);
    const QString folder = m_rig->workDir.path();
    Side a(*m_rig, folder);
    Side b(*m_rig, folder);
    // Makes sure B starts from the full list; without that, the stale rows would prove nothing.
    QCOMPARE(lines(b.window.form().List1), (QStringList{"Alice", "Bob", "Carol", "Dave"}));

    switch (which) {
    case Case::AddWhileOtherAdds:
        b.meanwhile([&] { a.add("FromA"); });
        b.add("FromB");
        break;
    case Case::ChangeWhileOtherDeletesFirst:
        b.meanwhile([&] { a.remove(0); });
        b.change(2, "CarolNew");
        break;
    case Case::AddWhileOtherDeletesFirst:
        b.meanwhile([&] { a.remove(0); });
        b.add("FromB");
        break;
    case Case::StaleDeleteAfterOtherDeletesAndAdds:
        // No event reaches B in between: its list is still the one it loaded.
        a.remove(0);
        a.add("FromA");
        b.remove(3);
        break;
    case Case::AddAfterRenameOver:
        replaceFromOutside({"X", "Y"});
        b.add("FromB");
        break;
    case Case::AddAfterRemoval:
        QVERIFY(QFile::remove(listPath()));
        b.add("FromB");
        break;
    case Case::ChangeWhileOtherDeletesSame:
        b.meanwhile([&] { a.remove(1); });
        b.change(1, "BobNew");
        break;
    case Case::DeleteOfRecordOtherChanged:
        a.change(1, "BobNew");
        b.remove(1);
        break;
    case Case::ChangeAfterRenameKeepingRecord:
        replaceFromOutside({"Alice", "Bob", "Carol", "Dave", "X"});
        b.change(1, "BobNew");
        break;
    case Case::ChangeAfterRenameMovingRecord:
        replaceFromOutside({"X", "Alice", "Bob"});
        b.change(1, "BobNew");
        break;
    case Case::AddWhileRemoved:
        b.meanwhile([&] { QVERIFY(QFile::remove(listPath())); });
        b.add("FromB");
        break;
    }

    QCOMPARE(namesIn(readFile(listPath())), after);
    // The names above give a readable failure; the bytes also catch a wrong number, bad padding or
    // a torn record.
    QCOMPARE(readFile(listPath()), listOf(after));
    QCOMPARE(b.dialogs.messageTexts().contains(staleText), stale);
    if (stale)
        QCOMPARE(b.dialogs.messageTexts(), QStringList{staleText});
    // A acts on a view that is still current, or not at all, so it has nothing to report.
    QCOMPARE(a.dialogs.messageCount(), 0);
    // Both show the file as it is now.
    QCOMPARE(lines(b.window.form().List1), after);
    // B was reloaded by its own handler and is checked at once. A learns of B's write through its
    // watch, which needs the event loop that this macro keeps running while it retries.
    QTRY_COMPARE(lines(a.window.form().List1), after);
    QVERIFY(!QFile::exists(QDir(folder).filePath(PhoneFile::tempFileName())));
}

void tst_SharedList::windowFollowsFile_data()
{
    QTest::addColumn<Outside>("change");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selected"); // the line selected afterwards; Carol's before

    QTest::newRow("a record appended in place")
        << Outside::Append << QStringList{"Alice", "Bob", "Carol", "Dave", "X"} << 2;
    // X takes Dave's place with a record of the same length, so the change cannot be noticed by
    // size.
    QTest::newRow("a record rewritten in place")
        << Outside::SameSizeChange << QStringList{"Alice", "Bob", "Carol", "X"} << 2;
    QTest::newRow("replaced by a rename")
        << Outside::RenameOver << QStringList{"X", "Alice", "Bob", "Carol"} << 3;
    // An empty list shows one placeholder line, which must not end up selected.
    QTest::newRow("removed") << Outside::Removal << QStringList{"No Names"} << -1;
    QTest::newRow("an earlier record deleted")
        << Outside::EarlierDeleted << QStringList{"Bob", "Carol", "Dave"} << 1;
    QTest::newRow("the selected record changed")
        << Outside::SelectedChanged << QStringList{"Alice", "Bob", "CarolNew", "Dave"} << -1;
}

// The open window shows the file as it is now, with the selection on the same record.
void tst_SharedList::windowFollowsFile()
{
    QFETCH(Outside, change);
    QFETCH(QStringList, after);
    QFETCH(int, selected);
    Side b(*m_rig, m_rig->workDir.path());
    b.select(2);

    switch (change) {
    case Outside::Append: {
        // The file object ends with this block, and its destructor flushes the buffered record to
        // disk before the wait below begins.
        QFile file(listPath());
        QVERIFY(file.open(QIODevice::Append));
        file.write(listOf({"X"}));
        break;
    }
    case Outside::SameSizeChange: {
        QFile file(listPath());
        // ReadWrite keeps the existing content; WriteOnly alone would truncate the file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Three records in is the start of the fourth, Dave's.
        QVERIFY(file.seek(3 * PhoneRecord::recordLength));
        file.write(listOf({"X"}));
        break;
    }
    case Outside::RenameOver:
        replaceFromOutside({"X", "Alice", "Bob", "Carol"});
        break;
    case Outside::Removal:
        QVERIFY(QFile::remove(listPath()));
        break;
    case Outside::EarlierDeleted:
        replaceFromOutside({"Bob", "Carol", "Dave"});
        break;
    case Outside::SelectedChanged:
        replaceFromOutside({"Alice", "Bob", "CarolNew", "Dave"});
        break;
    }

    QTRY_COMPARE(lines(b.window.form().List1), after);
    // Checked without another wait, so the window must have restored the selection by the time its
    // lines are right.
    QCOMPARE(selectedLine(b.window.form().List1), selected);
    QCOMPARE(selectedLine(b.window.form().List2), selected);
    QCOMPARE(b.dialogs.messageCount(), 0);
    // A list someone removed is not brought back by following it.
    QCOMPARE(QFile::exists(listPath()), change != Outside::Removal);
}

// While a handler waits in a box, the list it chose from stays; the change is taken in after.
void tst_SharedList::followingWaitsForTheBoxToClose()
{
    Side b(*m_rig, m_rig->workDir.path());
    // The test's own watcher on the same file shows when the append has been notified. Looking at
    // the window earlier would pass even if it did not hold the change back.
    QFileSystemWatcher seen({listPath()});
    QSignalSpy changes(&seen, &QFileSystemWatcher::fileChanged);
    // Stays empty if no box opens or the wait inside it runs out, and the comparison below then
    // fails.
    QStringList duringTheBox;
    b.meanwhile([&] {
        QFile file(listPath());
        QVERIFY(file.open(QIODevice::Append));
        file.write(listOf({"X"}));
        file.close();
        // The box's own event loop runs meanwhile, and so do the window's watches.
        QTRY_VERIFY(changes.size() > 0);
        // Delivers what is still pending for the window's own watch, which may come after the
        // test's.
        QCoreApplication::processEvents();
        duringTheBox = lines(b.window.form().List1);
    });
    // Bob is untouched by the append, so the change is written, and X appears in the window once
    // the handler is done.
    b.change(1, "BobNew");

    QCOMPARE(duringTheBox, (QStringList{"Alice", "Bob", "Carol", "Dave"}));
    QCOMPARE(namesIn(readFile(listPath())), (QStringList{"Alice", "BobNew", "Carol", "Dave", "X"}));
    QCOMPARE(lines(b.window.form().List1), (QStringList{"Alice", "BobNew", "Carol", "Dave", "X"}));
    QCOMPARE(b.dialogs.messageCount(), 0);
}

// Two runs adding at the same moment, 200 times each: every record lands once, whole.
void tst_SharedList::twoProcessesAddAtOnce()
{
    constexpr int rounds = 200;
    QVERIFY(writeFile(listPath(), QByteArray()));
    const QString folder = m_rig->workDir.path();
    // A starting gate: both children block reading the pipe until the parent has forked the two of
    // them and writes.
    int start[2];
    QCOMPARE(::pipe(start), 0);
    const auto adder = [&](const QString &prefix) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(start[1]);
            char go = 0;
            // Each child has closed its copy of the write end, so if the parent goes away the read
            // returns 0 and the child exits instead of waiting for ever.
            if (::read(start[0], &go, 1) != 1)
                ::_exit(2);
            PosixFileSystem files;
            PhoneFile file(folder, files);
            for (int i = 0; i < rounds; ++i) {
                // Loaded again in each round, since the other process may have written in between.
                file.load();
                if (!file.append(prefix + QString::number(i), QStringLiteral("555")))
                    ::_exit(1);
            }
            ::_exit(0);
        }
        return pid;
    };
    const pid_t first = adder(QStringLiteral("A"));
    const pid_t second = adder(QStringLiteral("B"));
    ::close(start[0]);
    // One byte for each child, as each reads exactly one.
    QCOMPARE(::write(start[1], "gg", 2), 2);
    ::close(start[1]);
    for (const pid_t pid : {first, second}) {
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("wait status %1").arg(status)));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    const QByteArray bytes = readFile(listPath());
    // 400 records in all. A lost append makes the file too short, a doubled one too long.
    QCOMPARE(bytes.size(), 2 * rounds * PhoneRecord::recordLength);
    QStringList names = namesIn(bytes);
    // Each run's records in the order it added them.
    for (const QString &prefix : {QStringLiteral("A"), QStringLiteral("B")}) {
        // How the two runs interleave is left open, so each prefix is picked out and must read 0
        // to 199 without gaps or repeats.
        QStringList own;
        for (const QString &name : names) {
            if (name.startsWith(prefix))
                own << name;
        }
        QStringList expected;
        for (int i = 0; i < rounds; ++i)
            expected << prefix + QString::number(i);
        QCOMPARE(own, expected);
    }
}

// A run killed at a random point of a delete, holding the lock, while another adds: the other
// goes on at once, and the list is the old or the new one with the added record behind.
void tst_SharedList::killedHolderBlocksNoOne()
{
    QStringList names;
    for (int i = 1; i <= 300; ++i)
        names << QStringLiteral("Name %1").arg(i);
    const QByteArray old = listOf(names);
    QStringList without = names;
    // Index 149 is "Name 150", the record that remove(150) deletes below: that call counts from 1,
    // this list from 0.
    without.removeAt(149);
    const QByteArray added = PhoneRecord::encode(QStringLiteral("Added"), QStringLiteral("555"));
    const QString folder = m_rig->workDir.path();
    // Printed on failure so that the same delays can be drawn again; the scheduling of the
    // processes will still differ.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int keptOld = 0;
    int becameNew = 0;
    constexpr int trials = 100;
    for (int trial = 0; trial < trials; ++trial) {
        QVERIFY(writeFile(listPath(), old));
        // Between 1 and 4000 microseconds, so the kill can fall before, during or after the
        // delete.
        const long delay = long(random.bounded(4000u)) + 1;
        const pid_t holder = ::fork();
        if (holder == 0) {
            PosixFileSystem files;
            PhoneFile file(folder, files);
            file.load();
            // Armed after the load, so the delay is spent on the delete. If the delete finishes
            // first, the pause keeps the child alive until the signal, which is why the parent can
            // insist on a death by signal.
            killSelfAfter(delay);
            file.remove(150);
            ::pause();
            ::_exit(0);
        }
        const pid_t adder = ::fork();
        if (adder == 0) {
            PosixFileSystem files;
            PhoneFile file(folder, files);
            file.load();
            ::_exit(file.append(QStringLiteral("Added"), QStringLiteral("555")) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(holder, &status, 0), holder);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(::waitpid(adder, &status, 0), adder);
        QVERIFY2(
            WIFEXITED(status) && WEXITSTATUS(status) == 0,
            qPrintable(QStringLiteral("trial %1 (seed %2): the add failed").arg(trial).arg(seed)));
        // Two results are allowed: 301 records if the delete did not take effect, 300 if it did.
        // Whether the add came before or after the delete makes no difference, as it goes to the
        // end either way.
        const QByteArray now = readFile(listPath());
        if (now == old + added)
            ++keptOld;
        else if (now == listOf(without) + added)
            ++becameNew;
        else
            QFAIL(qPrintable(QStringLiteral("trial %1 (seed %2, %3 us): %4 records")
                                 .arg(QString::number(trial), QString::number(seed),
                                      QString::number(delay),
                                      QString::number(PhoneRecord::countIn(now.size())))));
    }
    // The split depends on timing, so it is reported and not checked.
    qInfo("%d kills: %d kept the old list, %d the new one, each with the added record", trials,
          keptOld, becameNew);
}

QTEST_MAIN(tst_SharedList)
#include "tst_sharedlist.moc"
