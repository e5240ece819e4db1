/*
 * The program's help viewer: one small window that renders the help file,
 * which is Markdown under its old name, and opens it at the first page with
 * the contents list at the top. Headings get anchors, so the contents links
 * reach their sections, and links leaving the file open in the desktop's
 * browser.
 *
 * The file is looked for beside the program's data: <exe dir>/../share/zantorin,
 * then the zantorin folder of every XDG data directory. A build keeps a copy
 * at that same place beside its programs, so it runs with its help without
 * being installed. When it is found nowhere, or cannot be read, the viewer's
 * window says so.
 *
 * F1 in a modal dialog opens the viewer too; the viewer is then tied to that
 * dialog, so that the dialog's modality does not shut the user out of it.
 */
#pragma once

#include "services/HelpViewer.h"

#include <QIcon>
#include <QPointer>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QTextBrowser;
QT_END_NAMESPACE

class QtHelpViewer : public HelpViewer
{
public:
    // The window shows windowIcon, the program's icon, which the caller hands in.
    explicit QtHelpViewer(const QIcon &windowIcon = QIcon(),
                          const QStringList &searchDirectories = defaultSearchDirectories());
    ~QtHelpViewer() override;

    static QStringList defaultSearchDirectories();

    // Shows the window, or brings it to the front at the first page if it is open already.
    void showHelpFile(const QString &fileName) override;

    // The viewer's window, once it has been shown (object name "helpViewer").
    QTextBrowser *window() const;

private:
    QTextBrowser *ensureWindow();
    void load(const QString &fileName);

    const QIcon m_windowIcon;
    const QStringList m_searchDirectories;
    QPointer<QTextBrowser> m_window;
};
