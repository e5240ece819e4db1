#include "kit/AppIcon.h"

#include <QImage>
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

const char *const clock16[] = {
    "16 16 6 1",        "  c None",         "g c #808080",      "k c #000000",
    "m c #800000",      "r c #FF0000",      "w c #FFFFFF",      "   mm       mm  ",
    " mmrrm gg mmrrm ", " mrrm mmmmmmrrrm", "mrrmmmrrrrrmmrrm", "mrmmrrrrrrrrmmrm",
    " mmrrwwwkwwrrmm ", "  mrwwwwkwwwrrm ", " mrrwwwwkwwwrrm ", " mrrwwwwkkkwrrm ",
    " mrrwwwwwwwwrrm ", " mrrwwwwwwwwrrm ", "  mrrwwwwwwrrm  ", "   mrrrrrrrrrm  ",
    "    mrrrrrrmm   ", "   k mmmmmm k   ", "  k          k  ",
};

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

const char *const phone16[] = {
    "16 16 6 1",        "  c None",         "g c #808080",      "k c #000000",
    "r c #FF0000",      "s c #C0C0C0",      "w c #FFFFFF",      "                ",
    "   kkkkkkkkkk   ", " kwwwwwwwwwwwwk ", " kwwwwwwwwwwwwk ", " kwww      kwwk ",
    " kwwwkkkkkkkwwk ", "    kwwwwwwk    ", "   kwkwkwkwwk   ", "   kwwwwwwwwk   ",
    "   kwkwkwkwwwk  ", "kkkkkkkkkkkkkkkk", "kssssssssssssssk", "ksrrssssskkkkksk",
    "kggggggggggggggk", "kkkkkkkkkkkkkkkk", "                ",
};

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

const char *const warning16[] = {
    "16 16 4 1",        "  c None",         "k c #000000",      "o c #808000",
    "y c #FFFF00",      "                ", "       oo       ", "       oyo      ",
    "      oyyo      ", "      oyyyo     ", "     oykkyo     ", "     oykkyyo    ",
    "    oyykkyyo    ", "   oyyykkyyyo   ", "   oyyykkyyyo   ", "  oyyyyyyyyyyo  ",
    "  oyyyykkyyyyo  ", " oyyyyykkyyyyyo ", " oyyyyyyyyyyyyo ", "oooooooooooooooo",
    "                ",
};
int numberAt(const char *&text)
{
    while (*text == ' ')
        ++text;
    int number = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        number = number * 10 + (*text - '0');
    return number;
}

int hexDigit(char digit)
{
    return digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
}

// One of the pictures above, read here rather than by the toolkit's pixel-map reader: that
// reads the first line through the C library's scanf, whose code nothing else at start
// touches, and whose pages would stay resident for it alone. The pictures use one
// character a pixel and colours written as "#RRGGBB" or "None".
QPixmap pictureOf(const char *const picture[])
{
    const char *header = picture[0];
    const int width = numberAt(header);
    const int height = numberAt(header);
    const int colours = numberAt(header);
    QRgb table[256] = {}; // unlisted characters stay transparent
    for (int i = 1; i <= colours; ++i) {
        const char *line = picture[i];
        const char *value = line + 4; // past the character and " c "
        if (value[0] != '#')
            continue;
        QRgb rgb = 0xff;
        for (int digit = 1; digit <= 6; ++digit)
            rgb = rgb << 4 | QRgb(hexDigit(value[digit]));
        table[uchar(line[0])] = rgb;
    }
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const char *row = picture[1 + colours + y];
        auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            pixels[x] = table[uchar(row[x])];
    }
    return QPixmap::fromImage(image);
}

QIcon iconOf(const char *const large[], const char *const small[])
{
    QIcon icon;
    icon.addPixmap(pictureOf(large));
    icon.addPixmap(pictureOf(small));
    return icon;
}

} // namespace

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
