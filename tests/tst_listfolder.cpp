/*
 * Where the phone list is kept: the folder the program was started in, or the
 * home folder when that is the root folder, as for a start by the bus.
 */
#include "TableRow.h"

#include "app/ListFolder.h"

#include <QtTest>

class tst_ListFolder : public QObject
{
    Q_OBJECT

private slots:
    void folder_data()
    {
        QTest::addColumn<QString>("working");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        tableRow("started in a folder of the user's", "/tmp", "/home/ann", "/tmp");
        tableRow("started at home, from the menu", "/home/ann", "/home/ann", "/home/ann");
        tableRow("started by the bus, in the root folder", "/", "/home/ann", "/home/ann");
        tableRow("root folder written twice", "//", "/home/ann", "/home/ann");
        tableRow("no working folder known", "", "/home/ann", "/home/ann");
        tableRow("no home either", "/", "", "/");
    }

    void folder()
    {
        QFETCH(QString, working);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        QCOMPARE(ListFolder::of(working, home), expected);
    }
};

QTEST_GUILESS_MAIN(tst_ListFolder)
#include "tst_listfolder.moc"
