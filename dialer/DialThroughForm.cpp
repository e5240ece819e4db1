/*
 * Places the section's controls in two columns on the window itself, ties the captions to their
 * fields, and last hands the controls to a Band. Texts that depend on the chosen way start empty
 * here.
 */
#include "dialer/DialThroughForm.h"

#include "kit/Band.h"
#include "kit/FormKit.h"
#include "kit/ListControl.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormKit;

// The columns are fixed, 120 to 4440 and 4680 to 7200 twips. The width given sizes only the band,
// so less than 7200 would not span the right column.
void DialThroughForm::setupUi(QDialog *window, int top, int width)
{
    // Rows count from here. The lowest control, IdNote, ends at y + 1440 + 960, which is top +
    // 2520 and so exactly height: a lower row needs a larger height.
    const int y = top + 120;

    ThroughLabel =
        addLabel(window, "ThroughLabel", "Dial &through:", twips(120, y, 2760, 255), Look::Plain);
    ThroughList = addCombo(window, "ThroughList", twips(120, y + 240, 3120, 375), "Dial through");
    LookButton = addButton(window, "LookButton", "&Look", twips(3360, y + 240, 1080, 375));
    FoundLabel = addLabel(window, "FoundLabel",
                          "What it has fo&und:", twips(120, y + 720, 4320, 255), Look::Plain);
    FoundList = addList(window, "FoundList", twips(120, y + 960, 4320, 1215), "What it has found");

    IdLabel = addLabel(window, "IdLabel", "", twips(4680, y, 2520, 255), Look::Plain);
    IdField = addField(window, "IdField", "", twips(4680, y + 240, 2520, 375), "Which one");
    DomainLabel = addLabel(window, "DomainLabel", "SIP dom&ain:", twips(4680, y + 720, 2520, 255),
                           Look::Plain);
    DomainField =
        addField(window, "DomainField", "", twips(4680, y + 960, 2520, 375), "SIP domain");
    IdNote = addLabel(window, "IdNote", "", twips(4680, y + 1440, 2520, 960), Look::Plain);

    ThroughLabel->setBuddy(ThroughList);
    FoundLabel->setBuddy(FoundList);
    IdLabel->setBuddy(IdField);
    DomainLabel->setBuddy(DomainField);
    for (QLabel *label : {ThroughLabel, FoundLabel, IdLabel, DomainLabel})
        label->setTextFormat(Qt::AutoText);
    // The limit also holds for text set by code, so an id put in from the list or the settings
    // keeps at most 128 characters.
    IdField->setMaxLength(128);
    DomainField->setMaxLength(253);

    // Made last, because gather() is given the pointers, which are null until the controls above
    // exist.
    ThroughSection = new Band(window, QStringLiteral("Dial through"), twips(0, top, width, height));
    ThroughSection->setObjectName("ThroughSection");
    ThroughSection->gather({ThroughLabel, ThroughList, LookButton, FoundLabel, FoundList, IdLabel,
                            IdField, DomainLabel, DomainField, IdNote});
}
