// CCode39: the Code 39 symbology as the printer outputs draw it: for each
// character of the set, its nine elements (bar, space, bar, ... bar), each
// narrow or wide. Pure data and arithmetic, no drawing: the outputs walk
// the elements (C406Component::DrawBarcodeChar) and tests read them here.
//
// The set is the whole of the standard's: the digits, the capital letters,
// the space, "-", ".", "$", "/", "+" and "%", and the start/stop character
// "*", which only frames a symbol. Every other character has no pattern: a
// text holding one cannot be printed as a barcode, because leaving it out
// would print a symbol that reads as a different text.
#pragma once

class CCode39
{
public:
    // Elements per character: five bars and four spaces, alternating.
    static constexpr int kElements = 9;
    // A wide element is this many narrow widths.
    static constexpr int kWideRatio = 3;
    // The quiet zone on each side of a symbol, in narrow widths.
    static constexpr int kQuietZone = 10;
    // The start/stop character.
    static constexpr char kStartStop = '*';

    // The pattern of c ("n" narrow, "w" wide for each of the nine
    // elements), or null when c is not a data character of the set. The
    // start/stop character is asked for with kStartStop or 0.
    static const char* Pattern(char c);
    // True when every character of pszText (after upper-casing letters) is
    // a data character; the start/stop character is not one.
    static bool IsEncodable(const char* pszText);
};
