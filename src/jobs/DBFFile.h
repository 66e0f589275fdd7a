// The attribute table (.dbf) of a shapefile layer, over shapelib: column
// definitions, a current record position and one cached row.
//
// The file lies in a stick folder and is opened through the hooks of
// ShapeHooks.h: created new (never over an existing file), or opened
// without following a link. shapelib writes the header at close; a failed
// write, flush or close is counted and reported by bClose.
#pragma once

#include "jobs/ShapeHooks.h"
#include "jobs/ShapeRecord.h"
#include "jobs/StickFolder.h"

#include <shapefil.h>

#include <string>
#include <vector>

namespace SowvanShape {

enum EOpenMode {
    eReadOnly = 0,  // an existing .dbf for reading
    eReadWrite = 1, // an existing .dbf for reading and writing
    eCreate = 2,    // a new .dbf with the given fields; an existing file fails
    eReplace = 3,   // as eCreate, after removing the base name's .dbf (a link goes, not its target)
};

class CDBFFile {
public:
    // The file strBaseName + ".dbf" in the folder (which need not outlive
    // this object), opened or created by vOpen.
    CDBFFile(const StickFolder::CStickFolder& rclFolder, const std::string& strBaseName, EOpenMode eMode,
             const SFieldDefinition* pstDefinitions, int iCount);
    CDBFFile(const StickFolder::CStickFolder& rclFolder, const std::string& strBaseName, EOpenMode eMode,
             const std::vector<SFieldDefinition>& astDefinitions);
    // Closes the file; never throws.
    ~CDBFFile();
    CDBFFile(const CDBFFile&) = delete;
    CDBFFile& operator=(const CDBFFile&) = delete;

    // Opens an existing file (its columns read from it) or creates one with
    // the definitions in [pstFirst, pstEnd). Throws CCouldNotOpen,
    // CNoFieldDefinitions (before anything is created), CCouldNotCreate and
    // what vAddField throws.
    void vOpen(const std::string& strBaseName, EOpenMode eMode, const SFieldDefinition* pstFirst,
               const SFieldDefinition* pstEnd);
    // One more column. Throws CBadMode, CFileNotEmpty, CFieldAddFailed.
    void vAddField(const SFieldDefinition& rstDefinition);
    // Moves the current position: iWhence 0 from the start, 1 from the
    // current position, 2 from the end, any other value keeps it. True when
    // the position names a row of the file.
    bool bSeek(int iOffset, int iWhence);
    // The row at the current position: the cached one, a fresh one at the
    // append position of a writable file, or the row read from the file.
    // Throws CNoSuchRecord beyond the file (and before its start).
    CRecord& rclGetRecord();
    // Writes the current record at the current position (appends at the
    // end); with bAdvance the position moves on. Throws CBadMode,
    // CUninitializedField (before any cell is written), CNoSuchField for a
    // column the file does not have, CInvalidType and the cell failures;
    // CWriteFailed for a record without cells outside the file's rows.
    void vWriteRecord(bool bAdvance);
    // Closes the file (shapelib writes its header); false when any write,
    // flush or close of this file failed. Later calls do nothing.
    bool bClose();

    int iGetRecordCount() const;
    int iGetPosition() const { return m_iPosition; }
    const std::vector<SFieldDefinition>& astGetDefinitions() const { return m_astDefinitions; }
    bool bIsWritable() const { return m_eMode != eReadOnly; }
    bool bFailed() const { return m_clIo.bFailed(); }

private:
    // vOpen for the constructors: a throw closes what was opened (no destructor runs).
    void vOpenOrClose(const std::string& strBaseName, EOpenMode eMode, const SFieldDefinition* pstFirst,
                      const SFieldDefinition* pstEnd);
    CRecord clReadRow(int iRow);
    void vWriteCell(int iField, const SFieldDefinition& rstDefinition, const CFieldValue& rclValue);

    StickFolder::CStickFolder m_clFolder;
    DBFHandle m_hDBF = nullptr;
    EOpenMode m_eMode;
    std::vector<SFieldDefinition> m_astDefinitions;
    int m_iPosition = 0;
    bool m_bLoaded = false;
    CRecord m_clRecord;
    CIoState m_clIo;
};

} // namespace SowvanShape
