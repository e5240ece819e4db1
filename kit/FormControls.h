/*
 * The classes a form's controls are made of, declared only: the forms and
 * the control structs of the behaviour rooms hold pointers to them, and the
 * .cpp files that make or touch a control include its own header.
 */
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

class Band;
class ListControl;
