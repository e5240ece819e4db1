/*
 * F1 in any window of the program opens the help file. Windows and their
 * controls give F1 no meaning of their own, so one filter on the application
 * serves the main window, its dialogs, the phone list window and any window
 * added later, without each of them having to know about help.
 */
#pragma once

#include <QObject>
#include <QString>

class HelpViewer;

class HelpKey : public QObject
{
public:
    // Starts listening at once; stops when destroyed.
    HelpKey(HelpViewer &viewer, const QString &fileName);
    ~HelpKey() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HelpViewer &m_viewer;
    const QString m_fileName;
};
