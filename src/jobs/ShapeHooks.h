// shapelib's file hooks over a stick folder.
//
// shapelib opens its files by name: each created file with "wb", then again
// with "r+b" (.shp, .shx) or "rb+" (.dbf). Here the "w" modes create the file
// new in the folder (O_CREAT | O_EXCL | O_NOFOLLOW), and the "r" modes open
// an existing file there without O_CREAT and without following a link.
//
// shapelib reports write errors only to its Error hook and writes its
// headers at close, so every failed write, flush and close is counted in the
// layer's CIoState, with a line on the console stream, for the layer's
// finish to report. While a hook scope lives, numbers go through the C
// locale (shapelib formats and parses them with printf and atof).
#pragma once

#include "jobs/StickFolder.h"

#include "core/NumericLocale.h"

#include <shapefil.h>

#include <string>

namespace SowvanShape {

// Failures of one layer's files.
class CIoState {
public:
    void vFailed(const std::string& strWhat);
    bool bFailed() const { return m_iFailures > 0; }
    int iFailures() const { return m_iFailures; }

private:
    int m_iFailures = 0;
};

// A layer file's name: the base name, a dot unless it ends with one, and the
// extension ("x." and "x" both give "x.prj"). shapelib is handed these full
// names, so a base name holding a dot keeps it.
std::string strLayerFileName(const std::string& strBaseName, const char* pcExtension);

// The hooks to pass to shapelib (SHPCreateLL, DBFCreateLL, DBFOpenLL).
SAHooks* pstHooks();

// Lives around every shapelib call of a layer: tells the hooks the folder
// in which names are opened (may be null for calls that open nothing), the
// state that counts failures, and whether shapelib may remove files (only
// when the layer replaces its files).
class CHookScope {
public:
    CHookScope(CIoState& rclState, const StickFolder::CStickFolder* pclFolder, bool bMayRemove);
    ~CHookScope();
    CHookScope(const CHookScope&) = delete;
    CHookScope& operator=(const CHookScope&) = delete;

    // The innermost scope alive; null outside shapelib calls.
    static const CHookScope* pclActive();
    CIoState& rclState() const { return m_rclState; }
    const StickFolder::CStickFolder* pclFolder() const { return m_pclFolder; }
    bool bMayRemove() const { return m_bMayRemove; }

private:
    CNumericLocale m_clLocale;
    CIoState& m_rclState;
    const StickFolder::CStickFolder* m_pclFolder;
    bool m_bMayRemove;
    const CHookScope* m_pclPrevious;
};

} // namespace SowvanShape
