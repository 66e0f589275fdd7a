// A field object made of an ordered chain of positions: the base of polygons,
// boundaries, polylines and the guideline patterns, which add their records.
//
// The list owns its elements and its worked-area tree. Appending is constant
// time (the link of the next element is held); three independent cursors
// (read, draw, spare) walk the chain. Positions are metres of the
// program-wide UTM frame; handing out a position needs that frame.
//
// Links: every "pointer to a link" below points either at pstFirst or at the
// pstNext of some element, i.e. at the place that holds an element.
//
// Fields are public so that the kinds and the guidance code can walk the
// chain; only the list and its kinds change them.
#pragma once

#include "fielddata/GeoData.h"

#include <cstddef>
#include <deque>
#include <iterator>

class CGeoDataSubset;

class CGeoDataSet : public CGeoData {
public:
    struct SListElement {
        CPosition clPosition; // first, so an element can be handed on as its position
        SListElement* pstPrev = nullptr;
        SListElement* pstNext = nullptr;
    };

    template <typename TElement, typename TList>
    class CIterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = SListElement;
        using difference_type = std::ptrdiff_t;
        using pointer = TElement*;
        using reference = TElement&;

        CIterator() = default;
        CIterator(TElement* pstElement, TList* pclList) : m_pstElement(pstElement), m_pclList(pclList) {}
        // iterator -> const_iterator
        template <typename TOther, typename TOtherList>
        CIterator(const CIterator<TOther, TOtherList>& clOther)
            : m_pstElement(clOther.pstGetElement()), m_pclList(clOther.pclGetList())
        {
        }

        reference operator*() const { return *m_pstElement; }
        pointer operator->() const { return m_pstElement; }
        CIterator& operator++()
        {
            m_pstElement = m_pstElement->pstNext;
            return *this;
        }
        CIterator operator++(int)
        {
            CIterator clOld = *this;
            ++*this;
            return clOld;
        }
        // From end() to the last element.
        CIterator& operator--()
        {
            m_pstElement = m_pstElement == nullptr ? m_pclList->pstLast : m_pstElement->pstPrev;
            return *this;
        }
        CIterator operator--(int)
        {
            CIterator clOld = *this;
            --*this;
            return clOld;
        }
        // Compare the elements only.
        template <typename TOther, typename TOtherList>
        bool operator==(const CIterator<TOther, TOtherList>& clOther) const
        {
            return m_pstElement == clOther.pstGetElement();
        }
        template <typename TOther, typename TOtherList>
        bool operator!=(const CIterator<TOther, TOtherList>& clOther) const
        {
            return m_pstElement != clOther.pstGetElement();
        }

        TElement* pstGetElement() const { return m_pstElement; }
        TList* pclGetList() const { return m_pclList; }

    private:
        TElement* m_pstElement = nullptr;
        TList* m_pclList = nullptr;
    };

    using iterator = CIterator<SListElement, CGeoDataSet>;
    using const_iterator = CIterator<const SListElement, const CGeoDataSet>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    static constexpr double D_DEFAULT_TREE_RADIUS = -1.0;
    static constexpr double D_DEFAULT_LEAF_SIZE = 100.0; // metres
    // iFileMode value that writes every appended element to pclFile at once.
    static constexpr int I_FILE_MODE_IMMEDIATE = 1;

    SListElement* pstFirst = nullptr;
    SListElement* pstLast = nullptr;
    unsigned int uiID = 0;
    int iFileMode = 0;
    CAgFile* pclFile = nullptr; // not owned
    unsigned int uiCount = 0;
    unsigned int uiReadIndex = 0;
    unsigned int uiDrawIndex = 0;
    unsigned int uiSpareIndex = 0;
    // Smallest easting, largest easting, largest northing, smallest northing.
    SListElement* pstLeft = nullptr;
    SListElement* pstRight = nullptr;
    SListElement* pstTop = nullptr;
    SListElement* pstBottom = nullptr;
    SListElement** ppstNewest = &pstFirst;   // holds the newest element
    SListElement** ppstAppend = &pstFirst;   // where the next element goes
    SListElement** ppstPointer = &pstFirst;  // read cursor
    SListElement** m_ppstDrawPtr = &pstFirst; // draw cursor
    SListElement** ppstDrawPrev = &pstFirst; // the draw cursor's previous place
    SListElement** ppstSpare = &pstFirst;    // spare cursor
    double dLength = 0.0;                    // path length, metres
    double dLastEasting = 0.0;               // last position counted into the length
    double dLastNorthing = 0.0;
    bool bBinTree = false;
    // While positions are added: the leaf being filled; once built: the root.
    CGeoDataSubset* pclTree = nullptr;
    std::deque<CGeoDataSubset*> m_ptLeaves; // leaves not yet joined into the tree (owned)
    double dTreeRadius = D_DEFAULT_TREE_RADIUS; // half-width of the worked strip, metres
    double dLeafSize = D_DEFAULT_LEAF_SIZE;     // largest leaf width or height before a new leaf

    CGeoDataSet();
    // Copies the chain, counts, cursor places, length and number; not the
    // file (none) and not the tree (off, default radius and leaf size).
    CGeoDataSet(const CGeoDataSet& clOther);
    // Same method, class id and format level, every position of the source
    // appended again, the source's tree settings (built when the source has
    // it on); closed. Number 0, file mode 0.
    explicit CGeoDataSet(const CGeoDataSet* pclSource);
    CGeoDataSet& operator=(const CGeoDataSet&) = delete;
    ~CGeoDataSet() override;

    // Needs at least one element.
    void vGetExtents(SExtents* pstExtents, int iMode) const override;
    int iGetAltitudeRange(double* pdRange) override;
    unsigned int uiGetID() const override;
    unsigned int uiGetCount() const override;
    bool bMove(const CPosition& clFrom, const CPosition& clTo) override;

    virtual void vUpdateExtents();
    virtual void vUpdateExtents(CPosition* pclElementPosition);
    virtual void vAddElement(const CPosition& clPosition);
    virtual void vAddElement(CPosition* pclPosition);
    // bUpdate: whether the extremes take the new position into account.
    virtual void vAddElement(CPosition* pclPosition, bool bUpdate);
    virtual void vRemoveLast();
    virtual iterator begin();
    virtual iterator end();
    virtual const_iterator begin() const;
    virtual const_iterator end() const;
    virtual bool bIsEmpty() const;
    virtual reverse_iterator rbegin();
    virtual reverse_iterator rend();
    virtual const_reverse_iterator rbegin() const;
    virtual const_reverse_iterator rend() const;
    virtual void vResetCursor();
    virtual void vResetDrawCursor();
    virtual void vResetSpareCursor();
    // Read cursor: the position at the cursor, then advances; answers the new
    // count (1 for the first), 0 when none is left.
    virtual unsigned int uiGetNextPosition(CPosition** ppclPosition);
    // Draw cursor, same answers; see the implementation for its counting.
    virtual unsigned int uiGetNextPosToDraw(CPosition** ppclPosition);
    virtual unsigned int uiGetNextPosToDraw(double& rdEasting, double& rdNorthing);
    // Easting and northing into pdPoint[0] and pdPoint[1].
    virtual unsigned int uiGetNextPosToDraw(double* pdPoint);
    // Read cursor, copying the position into the caller's.
    virtual unsigned int uiGetNextPosition(CPosition* pclPosition);
    virtual void vUngetPosToDraw();
    virtual void vWriteStart(CAgFile* pclTarget) = 0;
    virtual void vWriteElement(CAgFile* pclTarget, CPosition* pclPosition) = 0;
    // Distance (metres) from a point to the open path; needs at least one element.
    virtual double dGetDist(double dEasting, double dNorthing);
    // Distance to the nearest vertex; bFirst / bLast restrict the vertices to the ends.
    virtual double dGetVertexDist(double dEasting, double dNorthing, bool bFirst, bool bLast);
    // Builds the worked-area tree when it is on; the kinds extend it.
    virtual void vClose();
    virtual void vRemoveAll();
    // Appends only positions that change the shape by more than fTolerance metres.
    virtual bool bAddThinned(CPosition* pclPosition, float fTolerance);
    // Moves the whole list dDistance metres along dBearing (radians clockwise from grid north).
    virtual bool bShift(double dBearing, double dDistance);

    void vSetID(unsigned int uiNewID);
    // pclNewFile null keeps the file already set.
    void vSetFileMode(int iMode, CAgFile* pclNewFile);
    void vRecomputeLength();

    // Worked-area tree over the positions: the strip of half-width dRadius
    // (metres, positive) around each one, leaves of at most about dLeafSizeIn
    // metres of path.
    void vEnableBinTree(double dRadius, double dLeafSizeIn);
    void vAddToTree(SListElement* pstElement);
    // Joins the leaves into one tree; false when there is nothing to join.
    bool bMakeBinTree();
    // Whether (easting, northing) lies in the worked strip the tree covers;
    // false without a tree. Before bMakeBinTree only the current leaf answers.
    bool bInWorkedArea(double dEasting, double dNorthing) const;

    bool operator==(const CGeoDataSet& clOther) const;

private:
    void vDeleteTree();
    // Builds the tree afresh over the list as it stands (after elements moved
    // or went away), joined when it had been joined.
    void vRebuildTree();
    static bool bChainEqual(const SListElement* pstA, const SListElement* pstB);
    static bool bLinkEqual(SListElement* const* ppstA, SListElement* const* ppstB);
    // Place of a link in the chain: 0 for pstFirst, i + 1 for the i-th element's pstNext.
    unsigned int uiLinkIndex(SListElement* const* ppstLink) const;
    SListElement** ppstLinkAt(unsigned int uiIndex);
    void vAddToLength(const CPosition& clPosition);

    // A position with a location has been counted into the length.
    bool m_bLengthStarted = false;
};
