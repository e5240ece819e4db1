/*
 * The help viewer's window: a text browser that a screen reader is shown as a
 * document with headings and links (HelpDocumentAccessible) rather than as
 * one label holding the whole text.
 */
#pragma once

#include <QTextBrowser>

class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent = nullptr);
};
