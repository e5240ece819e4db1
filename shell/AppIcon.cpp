/*
 * Turns pixel maps compiled into the program into icons, with no image file to find at run time.
 * Each picture is a pair of XPM arrays, one per size; iconOf parses both into one QIcon, and the
 * functions at the end only choose the pair. An XPM array opens with a string giving width,
 * height, number of colours and characters per pixel, then has one string per colour and one per
 * pixel row. QPixmap needs the application object, so call these functions after it has been
 * created.
 */
#include "shell/AppIcon.h"

#include <QPixmap>

namespace {

// The pictures as pixel maps in the 16-colour VGA palette: transparent blank, k black,
// m maroon, r red, w white, g gray, s silver, y yellow, o olive. Each has a 16 x 16 version
// and a 32 x 32 one with the same shapes in finer curves. Reading them costs next to nothing,
// so the icon is ready before the window is first shown.

const char *const clock32[] = {
    "32 32 6 1",
    "  c None",
    "g c #808080",
    "k c #000000",
    "m c #800000",
    "r c #FF0000",
    "w c #FFFFFF",
    "    mmmmmm            mmmmmm    ",
    "   mmmmmmmm          mmmmmmmm   ",
    "  mmmrrrrmmm  gggg  mmmrrrrmmm  ",
    " mmrrrrrrmmm  gggg  mmmrrrrrrmm ",
    "mmmrrrrrmmm mmmmmmmm mmmrrrrrmmm",
    "mmrrrrrmmmmmmmmmmmmmmmmmmrrrrrmm",
    "mmrrrrmmmmmmmrrrrrrmmmmmmmrrrrmm",
    "mmrrrmmmmmrrrrrrrrrrrrmmmmmrrrmm",
    "mmrrmmmmrrrrrrrrrrrrrrrrmmmmrrmm",
    "mmmmmmmrrrrrrrrrrrrrrrrrrmmmmmmm",
    " mmmmmrrrrrrwwwkkwwwrrrrrrmmmmm ",
    "  mmmmrrrrwwwwwkkwwwwwrrrrmmmm  ",
    "   mmrrrrwwwwwwkkwwwwwwrrrrmm   ",
    "   mmrrrwwwwwwwkkwwwwwwwrrrmm   ",
    "  mmrrrrwwwwwwwkkwwwwwwwrrrrmm  ",
    "  mmrrrwwwwwwwwkkwwwwwwwwrrrmm  ",
    "  mmrrrwwwwwwwwkkkkkkkwwwrrrmm  ",
    "  mmrrrwwwwwwwwkkkkkkkwwwrrrmm  ",
    "  mmrrrwwwwwwwwwwwwwwwwwwrrrmm  ",
    "  mmrrrwwwwwwwwwwwwwwwwwwrrrmm  ",
    "   mmrrrwwwwwwwwwwwwwwwwrrrmm   ",
    "   mmrrrwwwwwwwwwwwwwwwwrrrmm   ",
    "   mmmrrrwwwwwwwwwwwwwwrrrmmm   ",
    "    mmrrrrwwwwwwwwwwwwrrrrmm    ",
    "     mmrrrrrwwwwwwwwrrrrrmm     ",
    "      mmrrrrrrrrrrrrrrrrmm      ",
    "       mmmrrrrrrrrrrrrmmm       ",
    "      kkmmmmmrrrrrrmmmmmkk      ",
    "     kkk  mmmmmmmmmmmm  kkk     ",
    "     kk     mmmmmmmm     kk     ",
    "    kkk                  kkk    ",
    "    kk                    kk    ",
};

// Several strings share a source line, but each is its own array element: 1 header, 6 colours and
// 16 rows make 23. Without the comma between two strings the compiler would join them into one,
// and the later rows would move up.
const char *const clock16[] = {
    "16 16 6 1",        "  c None",         "g c #808080",      "k c #000000",
    "m c #800000",      "r c #FF0000",      "w c #FFFFFF",      "   mm       mm  ",
    " mmrrm gg mmrrm ", " mrrm mmmmmmrrrm", "mrrmmmrrrrrmmrrm", "mrmmrrrrrrrrmmrm",
    " mmrrwwwkwwrrmm ", "  mrwwwwkwwwrrm ", " mrrwwwwkwwwrrm ", " mrrwwwwkkkwrrm ",
    " mrrwwwwwwwwrrm ", " mrrwwwwwwwwrrm ", "  mrrwwwwwwrrm  ", "   mrrrrrrrrrm  ",
    "    mrrrrrrmm   ", "   k mmmmmm k   ", "  k          k  ",
};

// Silver takes the place of the clock's maroon, so there are again 6 colours. The blanks inside
// picture rows 9 and 10 are transparent, not white: the background shows through there.
const char *const phone32[] = {
    "32 32 6 1",
    "  c None",
    "g c #808080",
    "k c #000000",
    "r c #FF0000",
    "s c #C0C0C0",
    "w c #FFFFFF",
    "                                ",
    "                                ",
    "       kkkkkkkkkkkkkkkkkkk      ",
    "      kkkkkkkkkkkkkkkkkkkk      ",
    "   kwwwwwwwwwwwwwwwwwwwwwwwwkk  ",
    "  kkwwwwwwwwwwwwwwwwwwwwwwwwkk  ",
    "  kkwwwwwwwwwwwwwwwwwwwwwwwwkk  ",
    "  kkwwwwwkkkkkkkkkkkkkkwwwwwkk  ",
    "  kkwwwwwk            kwwwwwkk  ",
    "  kkwwwwwk            kwwwwwkk  ",
    "  kkwwwwwkkkkkkkkkkkkkkwwwwwkk  ",
    "   kkkkkkkkkkkkkkkkkkkkkkkkkkk  ",
    "       kkwwwwwwwwwwwwwwkk       ",
    "       kkwwwwwwwwwwwwwwkk       ",
    "       kkwkkwwkkwwkkwwwkk       ",
    "      kkwwkkwwkkwwkkwwwwkk      ",
    "      kkwwwwwwwwwwwwwwwwkk      ",
    "     kkwwwwwwwwwwwwwwwwwwkk     ",
    "     kkwwwkkwwkkwwkkwwwwwkk     ",
    "     kkwwwkkwwkkwwkkwwwwwkk     ",
    " kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kksssssssssssssssssssssssssssskk",
    "kksssssssssssssssssssssssssssskk",
    "kkssrrrrsssssssssskkkkkkkkkksskk",
    "kkssrrrrsssssssssskkkkkkkkkksskk",
    "kkggggggggggggggggggggggggggggkk",
    "kkggggggggggggggggggggggggggggkk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    " kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "                                ",
    "                                ",
};

// Half the scale of phone32: the red patch of 4 x 2 pixels becomes 2 x 1, and the transparent gap
// of two rows becomes one.
const char *const phone16[] = {
    "16 16 6 1",        "  c None",         "g c #808080",      "k c #000000",
    "r c #FF0000",      "s c #C0C0C0",      "w c #FFFFFF",      "                ",
    "   kkkkkkkkkk   ", " kwwwwwwwwwwwwk ", " kwwwwwwwwwwwwk ", " kwww      kwwk ",
    " kwwwkkkkkkkwwk ", "    kwwwwwwk    ", "   kwkwkwkwwk   ", "   kwwwwwwwwk   ",
    "   kwkwkwkwwwk  ", "kkkkkkkkkkkkkkkk", "kssssssssssssssk", "ksrrssssskkkkksk",
    "kggggggggggggggk", "kkkkkkkkkkkkkkkk", "                ",
};

// The header says 4 colours, so the picture starts after the fifth string. A new colour needs both
// its own line and a higher count, or its line would be taken for a pixel row. The black mark is 4
// pixels wide: a bar of 10 rows, 2 yellow rows, then a dot of 4.
const char *const warning32[] = {
    "32 32 4 1",
    "  c None",
    "k c #000000",
    "o c #808000",
    "y c #FFFF00",
    "                                ",
    "               oo               ",
    "              oooo              ",
    "              oooo              ",
    "             ooyyoo             ",
    "            oooyyooo            ",
    "            ooyyyyoo            ",
    "           oooyyyyooo           ",
    "           ooyyyyyyoo           ",
    "          oooyyyyyyooo          ",
    "          ooyykkkkyyoo          ",
    "         oooyykkkkyyooo         ",
    "         ooyyykkkkyyyoo         ",
    "        ooyyyykkkkyyyyoo        ",
    "        ooyyyykkkkyyyyoo        ",
    "       ooyyyyykkkkyyyyyoo       ",
    "       ooyyyyykkkkyyyyyoo       ",
    "      ooyyyyyykkkkyyyyyyoo      ",
    "     oooyyyyyykkkkyyyyyyooo     ",
    "     ooyyyyyyykkkkyyyyyyyoo     ",
    "    oooyyyyyyyyyyyyyyyyyyooo    ",
    "    ooyyyyyyyyyyyyyyyyyyyyoo    ",
    "   oooyyyyyyyykkkkyyyyyyyyooo   ",
    "   ooyyyyyyyyykkkkyyyyyyyyyoo   ",
    "  oooyyyyyyyyykkkkyyyyyyyyyooo  ",
    "  ooyyyyyyyyyykkkkyyyyyyyyyyoo  ",
    " ooyyyyyyyyyyyyyyyyyyyyyyyyyyoo ",
    " ooyyyyyyyyyyyyyyyyyyyyyyyyyyoo ",
    "oooooooooooooooooooooooooooooooo",
    " oooooooooooooooooooooooooooooo ",
    "                                ",
    "                                ",
};

// The mark of warning32 halved: 2 pixels wide, with a bar of 5 rows, 1 yellow row and a dot of 2.
const char *const warning16[] = {
    "16 16 4 1",        "  c None",         "k c #000000",      "o c #808000",
    "y c #FFFF00",      "                ", "       oo       ", "       oyo      ",
    "      oyyo      ", "      oyyyo     ", "     oykkyo     ", "     oykkyyo    ",
    "    oyykkyyo    ", "   oyyykkyyyo   ", "   oyyykkyyyo   ", "  oyyyyyyyyyyo  ",
    "  oyyyykkyyyyo  ", " oyyyyykkyyyyyo ", " oyyyyyyyyyyyyo ", "oooooooooooooooo",
    "                ",
};
// The parameters are bare pointers, so the array lengths are lost and QPixmap goes by the header
// string; one that promises more rows than follow would make it read past the end.
QIcon iconOf(const char *const large[], const char *const small[])
{
    QIcon icon;
    icon.addPixmap(QPixmap(large));
    // QIcon scales a pixmap down but not up. With both sizes present, a 16 x 16 request gets the
    // small drawing as it is instead of a shrunken large one.
    icon.addPixmap(QPixmap(small));
    return icon;
}

} // namespace

// Parsed anew on each call, as nothing is cached here; the returned QIcon is implicitly shared, so
// a caller can keep and copy it cheaply.
QIcon appIcon()
{
    return iconOf(clock32, clock16);
}

QIcon phoneListIcon()
{
    return iconOf(phone32, phone16);
}

QIcon warningIcon()
{
    return iconOf(warning32, warning16);
}
