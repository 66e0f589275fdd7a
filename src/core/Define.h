// Constants shared by the whole system.
#pragma once

#include "geometry/Constants.h"

class CDefine {
public:
    virtual ~CDefine() = default;

    static constexpr int I_NO = 0;
    static constexpr int I_YES = 1;
    static constexpr int I_OFF = 0;
    static constexpr int I_ON = 1;
    static constexpr int I_LEFT = 0;
    static constexpr int I_RIGHT = 1;
    static constexpr int I_FEET = 0;
    static constexpr int I_METERS = 1;

    // UTM hemisphere; 0 stands for "not chosen yet".
    enum EEarthQuadrants { SOUTH = 1, NORTH = 2 };

    // Flag actions of CPosition::iFlagState.
    static constexpr int I_BIT_NO_CHANGE = 0;
    static constexpr int I_BIT_SET_ON = 1;
    static constexpr int I_BIT_SET_OFF = 2;
    static constexpr int I_BIT_TOGGLE = 3;

    // Smallest meaningful width (m) or time step (s): widths must exceed it,
    // and so must a time difference used as a divisor.
    static constexpr double SMALL = 0.01;
    // Largest meaningful swath width (m).
    static constexpr double LARGE = 10000.0;
    // The plane geometry's own values (geometry/Constants.h).
    static constexpr double PI = CompGeom::I_PI;
    static constexpr double HALFPI = CompGeom::I_HALF_PI;
    // Upper bound of headings (radians).
    static constexpr double TWOPI = CompGeom::I_TWO_PI;

    // Longest text line of the keyed files; text buffers hold one more.
    static constexpr int I_MAXLENGTH = 350;
    // Storage of a record keyword: "$", five characters and the terminating
    // zero. Compare I_KEY_SIZE - 1 characters for the whole keyword, - 2 for
    // its first five.
    static constexpr int I_KEY_SIZE = 7;
    static constexpr int I_MAX_PATH_LENGTH = 260;
    static constexpr int I_MAX_SPANS = 8;
    static constexpr int I_MAX_SEGMENTS = 32;
};
