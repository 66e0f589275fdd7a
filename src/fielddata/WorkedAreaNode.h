// Node of the worked-area search tree of a position list: a rectangle and,
// for an inner node, two sons whose rectangles it covers.
//
// Rectangles are single precision (metres of the program-wide UTM frame); the
// question descends only into nodes whose rectangle holds the point, so it
// skips every part of the path that lies elsewhere.
#pragma once

class CWorkedAreaNode {
public:
    struct SExtent {
        bool bValid = false;
        // Eastings left and right, northings top and bottom. The default is
        // invalid and inverted, so that any update replaces every side.
        float fLeft = 4e7f;
        float fRight = -4e7f;
        float fTop = -4e7f;
        float fBottom = 4e7f;

        SExtent() = default;
        // A valid rectangle; needs fL < fR and fT > fB.
        SExtent(float fL, float fR, float fT, float fB);

        // Grows to the union with a valid rectangle; an invalid one changes nothing.
        void vUpdate(SExtent stOther);
        // Edges count as inside.
        bool bContains(float fX, float fY) const;
    };

    int iLevel = 0; // 0 for a leaf; an inner node's pass in the build
    SExtent clExtent;
    CWorkedAreaNode* m_pclSon1 = nullptr; // owned; both set or both null
    CWorkedAreaNode* m_pclSon2 = nullptr;

    CWorkedAreaNode() = default;
    // An inner node over two sons (both required), covering both.
    CWorkedAreaNode(CWorkedAreaNode* pclSon1, CWorkedAreaNode* pclSon2);
    CWorkedAreaNode(const CWorkedAreaNode&) = delete;
    CWorkedAreaNode& operator=(const CWorkedAreaNode&) = delete;
    virtual ~CWorkedAreaNode();

    // The leaf test.
    virtual bool bInArea(double dX, double dY) = 0;

    // x easting, y northing (metres): whether the point lies in the worked
    // strip of any leaf below this node.
    bool bInWorkedArea(double dX, double dY);
};
