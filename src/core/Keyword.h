// File types, titles, versions and record keywords of the keyed text files.
#pragma once

#include <cstddef>

class CKeyword {
public:
    // File types: I_FT_START < type < I_FT_END.
    static constexpr int I_FT_START = 0;
    static constexpr int I_FT_GMF = 1;
    static constexpr int I_FT_BND = 2;
    static constexpr int I_FT_RCD = 3;
    static constexpr int I_FT_GLN = 4;
    static constexpr int I_FT_ARM = 5;
    static constexpr int I_FT_SPT = 6;
    static constexpr int I_FT_YLD = 7;
    static constexpr int I_FT_JOB = 8;
    static constexpr int I_FT_EVP = 9;
    static constexpr int I_FT_RPT = 10; // no title, extension or version
    static constexpr int I_FT_NONE = 11;
    static constexpr int I_FT_END = 12;

    // Keywords of the file structure and those other code names.
    static constexpr char FILE_HEADER[] = "$FH___";
    static constexpr char FILE_VERSION[] = "$FV___";
    static constexpr char CREATION_DATE[] = "$MDAT_";
    static constexpr char START_DATA[] = "$SDATA";
    static constexpr char END_DATA[] = "$EDATA";
    static constexpr char EXTENTS[] = "$XF___";
    static constexpr char DELETED[] = "$DELET";
    static constexpr char POINT[] = "$PT___";
    static constexpr char POINT_NOTE[] = "$PTN__";
    static constexpr char EVENT[] = "$EV___";
    static constexpr char START_POLYLINE[] = "$SPL__";
    static constexpr char START_POLYLINE_HGN[] = "$SHG__";
    static constexpr char START_POLYLINE_ITV[] = "$SPLI_";

    // Methods by which point and event records were taken.
    static constexpr char METHOD_MARK[] = "mrk";
    static constexpr char METHOD_STREAM[] = "str";
    static constexpr char METHOD_NOTE[] = "nte";

    // Every record keyword, in the order of the format's list ("$EPV__" stands twice).
    static constexpr int I_KEYWORD_COUNT = 157;
    static constexpr const char* AS_KEYWORDS[I_KEYWORD_COUNT] = {
    "$FH___", "$FV___", "$SDATA", "$EDATA", "$XF___", "$DELET", "$EV___", "$EV__H", "$PT___", "$PT__H", "$PT__U",
    "$PTS__", "$PTY__", "$PTN__", "$PTW__", "$PTW_U", "$PTB__", "$PTP__", "$PTJ__", "$SPL__", "$SPL_U", "$XPL__",
    "$PL___", "$PL__H", "$EPL__", "$SPLR_", "$SPLRU", "$EPLR_", "$SPLI_", "$SPLIU", "$EPLI_", "$SHG__", "$EHG__",
    "$SPG__", "$XPG__", "$PG___", "$PG__H", "$EPG__", "$SPGB_", "$EPGB_", "$SPGG_", "$EPGG_", "$SEL__", "$XEL__",
    "$PCEL_", "$ELD__", "$EEL__", "$SPV__", "$EPV__", "$DPV__", "$CPV__", "$EPV__", "$SPVSH", "$SPVS_", "$DPVS_",
    "$EPVS_", "$SRG__", "$ERG__", "$GL___", "$GC___", "$GT___", "$SGT__", "$EGT__", "$SAC__", "$SAC_U", "$EAC__",
    "$AL___", "$AR___", "$AM___", "$GRID_", "$STXT_", "$ULTXT", "$LRTXT", "$TXT__", "$GPTXT", "$ETXT_", "$MCLT_",
    "$MFRM_", "$MFLD_", "$MDAT_", "$MTXT_", "$MWE01", "$MWE02", "$MWE03", "$MWE04", "$MWE05", "$MSO01", "$MSO02",
    "$MSO03", "$MSO04", "$MCR01", "$MCR02", "$MDE01", "$MDE02", "$MDE03", "$MDE04", "$MDE05", "$MDE06", "$MDE07",
    "$MDE08", "$MDE09", "$MCU01", "$MCU02", "$MCU03", "$MCU04", "$MCU05", "$MCU06", "$MCU07", "$MCU08", "$MCU09",
    "$MOP01", "$MOP02", "$MOP03", "$MOP04", "$MOP05", "$MOP06", "$MOP07", "$MOP08", "$MJO01", "$MJO02", "$MJO03",
    "$MJO04", "$MJO05", "$MJO06", "$MJO07", "$MJO08", "$MJO09", "$MJO10", "$MJO11", "$MJO12", "$MJO13", "$MJO14",
    "$MJO15", "$MJO16", "$MP000", "$MP001", "$MP101", "$MP201", "$MP301", "$MP401", "$MP501", "$MP601", "$MP701",
    "$MP801", "$MP901", "$SMOD_", "$UNITS", "$MODEL", "$DIAM_", "$SPLEN", "$OHLEN", "$EGLEN", "$PTYPE", "$TTYPE",
    "$EMOD_", "$CSU__", "$MRCLR",
    };

    // 1.4 for the types with a title, 0 for the others.
    static float fGetFileVersion(int iType);
    // Extension without the dot (empty for types without one), at most uiSize - 1 characters.
    static void vGetFileExt(int iType, char* pcBuffer, size_t uiSize);
    // Title written into the header, e.g. "Harrowdale GLN File".
    static void vGetFileType(int iType, char* pcBuffer, size_t uiSize);
    // Type of the first three characters of an extension, without regard to case; 0 when none.
    static int iGetTypeFromExtension(const char* pcText);
};
