/*
 * Where the phone list is kept: the folder the program was started in, or the
 * home folder when that is the root folder, as for a start by the bus.
 */
#include "app/ListFolder.h"

#include <QtTest>

class tst_ListFolder : public QObject
{
    Q_OBJECT

private slots:
    void folder_data();
    void folder();
};

void tst_ListFolder::folder_data()
{
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");
    QTest::newRow("started in a folder of the user's") << "/tmp"
                                                       << "/home/ann"
                                                       << "/tmp";
    QTest::newRow("started at home, from the menu") << "/home/ann"
                                                    << "/home/ann"
                                                    << "/home/ann";
    QTest::newRow("started by the bus, in the root folder") << "/"
                                                            << "/home/ann"
                                                            << "/home/ann";
    QTest::newRow("root folder written twice") << "//"
                                               << "/home/ann"
                                               << "/home/ann";
    QTest::newRow("no working folder known") << ""
                                             << "/home/ann"
                                             << "/home/ann";
    QTest::newRow("no home either") << "/"
                                    << ""
                                    << "/";
}

void tst_ListFolder::folder()
{
    QFETCH(QString, working);
    QFETCH(QString, home);
    QFETCH(QString, expected);
    QCOMPARE(ListFolder::of(working, home), expected);
}

QTEST_GUILESS_MAIN(tst_ListFolder)
#include "tst_listfolder.moc"
