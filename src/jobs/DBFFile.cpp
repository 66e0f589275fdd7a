/*
 * Reads and writes a .dbf table row by row through shapelib. The constructors open or create the
 * file by way of vOpen, after which bSeek sets the position, rclGetRecord hands out the row there
 * and vWriteRecord stores it. One record, m_clRecord, serves as read cache and as write buffer,
 * and m_bLoaded tells whether it belongs to the current position. Shapelib calls that may touch
 * the file run inside a CHookScope, which ties them to m_clIo, where bClose finds failures.
 */
#include "jobs/DBFFile.h"

#include "jobs/ShapeExceptions.h"

#include <climits>

namespace SowvanShape {

namespace {

// The code page DBFCreate gives a new file: in the header, no .cpg.
constexpr const char* S_CODE_PAGE = "LDID/87";

} // namespace

CDBFFile::CDBFFile(const StickFolder::CStickFolder& rclFolder, const std::string& strBaseName, EOpenMode eMode,
                   const SFieldDefinition* pstDefinitions, int iCount)
    : m_clFolder(rclFolder.clDuplicate()), m_eMode(eMode)
{
    // A count of 0 or less gives an empty range, which the creating modes answer with
    // CNoFieldDefinitions.
    vOpenOrClose(strBaseName, eMode, pstDefinitions, pstDefinitions + (iCount > 0 ? iCount : 0));
}

CDBFFile::CDBFFile(const StickFolder::CStickFolder& rclFolder, const std::string& strBaseName, EOpenMode eMode,
                   const std::vector<SFieldDefinition>& astDefinitions)
    : m_clFolder(rclFolder.clDuplicate()), m_eMode(eMode)
{
    vOpenOrClose(strBaseName, eMode, astDefinitions.data(), astDefinitions.data() + astDefinitions.size());
}

CDBFFile::~CDBFFile() { bClose(); }

void CDBFFile::vOpenOrClose(const std::string& strBaseName, EOpenMode eMode, const SFieldDefinition* pstFirst,
                            const SFieldDefinition* pstEnd)
{
    try {
        vOpen(strBaseName, eMode, pstFirst, pstEnd);
    } catch (...) {
        bClose(); // a file created before a field failed stays, closed
        throw;
    }
}

void CDBFFile::vOpen(const std::string& strBaseName, EOpenMode eMode, const SFieldDefinition* pstFirst,
                     const SFieldDefinition* pstEnd)
{
    m_eMode = eMode;
    const std::string strName = strLayerFileName(strBaseName, "dbf");
    if (eMode == eReadOnly || eMode == eReadWrite) {
        CHookScope clScope(m_clIo, &m_clFolder, false);
        m_hDBF = DBFOpenLL(strName.c_str(), eMode == eReadOnly ? "rb" : "rb+", pstHooks());
        if (m_hDBF == nullptr)
            throw CCouldNotOpen();
        const int iFields = DBFGetFieldCount(m_hDBF);
        // The columns are taken over in file order, so an index into m_astDefinitions is also
        // shapelib's field index.
        for (int i = 0; i < iFields; ++i) {
            char acName[XBASE_FLDNAME_LEN_READ + 1] = {};
            SFieldDefinition st;
            st.eType = eCvt(DBFGetFieldInfo(m_hDBF, i, acName, &st.iWidth, &st.iDecimals));
            st.strName = acName;
            m_astDefinitions.push_back(st);
        }
        return;
    }
    // With any other mode value nothing is opened: the handle stays null, the record count is 0
    // and writing throws CBadMode.
    if (eMode != eCreate && eMode != eReplace)
        return;
    // Checked before the removal below, so a replace without fields leaves the old file in place.
    if (pstFirst == pstEnd)
        throw CNoFieldDefinitions();
    if (eMode == eReplace)
        m_clFolder.bRemove(strName);
    {
        CHookScope clScope(m_clIo, &m_clFolder, eMode == eReplace);
        m_hDBF = DBFCreateLL(strName.c_str(), S_CODE_PAGE, pstHooks());
    }
    if (m_hDBF == nullptr)
        throw CCouldNotCreate();
    for (const SFieldDefinition* pst = pstFirst; pst != pstEnd; ++pst)
        vAddField(*pst);
}

void CDBFFile::vAddField(const SFieldDefinition& rstDefinition)
{
    if (m_eMode == eReadOnly || m_hDBF == nullptr)
        throw CBadMode();
    CHookScope clScope(m_clIo, nullptr, false);
    // Columns can be added only while the table has no rows.
    if (DBFGetRecordCount(m_hDBF) != 0)
        throw CFileNotEmpty();
    if (DBFAddField(m_hDBF, rstDefinition.strName.c_str(), eCvt(rstDefinition.eType), rstDefinition.iWidth,
                    rstDefinition.iDecimals) == -1)
        throw CFieldAddFailed();
    // Added only after shapelib accepted the field, which keeps this list in step with the file's
    // columns; vWriteRecord relies on its size.
    m_astDefinitions.push_back(rstDefinition);
}

int CDBFFile::iGetRecordCount() const { return m_hDBF != nullptr ? DBFGetRecordCount(m_hDBF) : 0; }

bool CDBFFile::bSeek(int iOffset, int iWhence)
{
    // The sum is made in long long and clamped to the int range, so a large offset cannot
    // overflow. From position 5, an offset of -2 with iWhence 1 gives 3; with 10 rows, an offset
    // of 0 with iWhence 2 gives 10, the append position, for which the result is false.
    const long long llBase = iWhence == 0 ? 0 : iWhence == 1 ? m_iPosition : iGetRecordCount();
    if (iWhence >= 0 && iWhence <= 2) {
        const long long llNew = llBase + iOffset;
        m_iPosition = llNew < INT_MIN ? INT_MIN : llNew > INT_MAX ? INT_MAX : static_cast<int>(llNew);
    }
    // Dropped even when the position stays the same, so a seek with offset 0 and iWhence 1 forces
    // a fresh read.
    m_bLoaded = false;
    return m_iPosition >= 0 && m_iPosition < iGetRecordCount();
}

CRecord& CDBFFile::rclGetRecord()
{
    const int n = iGetRecordCount();
    const int p = m_iPosition;
    // A row before the start cannot be read either (shapelib would hand out no text).
    if (p < 0 || p > n || (p == n && m_eMode == eReadOnly))
        throw CNoSuchRecord();
    // If clReadRow throws, m_clRecord keeps its former content and m_bLoaded stays false, so the
    // next call tries again.
    if (!m_bLoaded)
        m_clRecord = p == n ? CRecord(m_astDefinitions) : clReadRow(p);
    // Set for a fresh append record too, so fields the caller has filled in survive further calls
    // until a seek or a write. The reference handed out stays the same object, but its content is
    // replaced at the next load.
    m_bLoaded = true;
    return m_clRecord;
}

CRecord CDBFFile::clReadRow(int iRow)
{
    CRecord clRecord(m_astDefinitions);
    CHookScope clScope(m_clIo, nullptr, false);
    for (int i = 0; i < clRecord.iGetFieldCount(); ++i) {
        CFieldValue& rclValue = clRecord.rclGetField(i);
        // Asked before the typed reads, because shapelib returns 0 for an empty number, which
        // would look like a real value.
        if (DBFIsAttributeNULL(m_hDBF, iRow, i)) {
            rclValue.vSetNull();
            continue;
        }
        switch (m_astDefinitions[static_cast<size_t>(i)].eType) {
        case eInteger:
            rclValue.vSet(DBFReadIntegerAttribute(m_hDBF, iRow, i));
            break;
        case eDouble:
            rclValue.vSet(DBFReadDoubleAttribute(m_hDBF, iRow, i));
            break;
        // Takes text and any type other than integer and double as a string.
        default: {
            const char* pcText = DBFReadStringAttribute(m_hDBF, iRow, i);
            if (pcText == nullptr)
                throw CNoSuchRecord();
            // Copied at once: shapelib returns its own buffer, which the next read overwrites.
            rclValue.vSet(std::string(pcText));
        }
        }
    }
    return clRecord;
}

void CDBFFile::vWriteRecord(bool bAdvance)
{
    if (m_eMode == eReadOnly || m_hDBF == nullptr)
        throw CBadMode();
    const std::vector<SFieldDefinition>& astColumns = m_clRecord.astGetDefinitions();
    // A separate pass ahead of the writing, so a record with an unassigned field leaves the row
    // untouched.
    for (int i = 0; i < m_clRecord.iGetFieldCount(); ++i)
        if (!m_clRecord.rclGetField(i).bIsAssigned())
            throw CUninitializedField();
    // shapelib does not check a cell's column: a record with more columns
    // than the file would write beyond its row buffer.
    const int iFileFields = static_cast<int>(m_astDefinitions.size());
    if (m_clRecord.iGetFieldCount() > iFileFields)
        throw CNoSuchField(iFileFields, astColumns[static_cast<size_t>(iFileFields)].strName);
    // shapelib appends a row only through a cell: a row without cells (a
    // file on the stick may have no columns) would be counted as written.
    if (m_clRecord.iGetFieldCount() == 0 && (m_iPosition < 0 || m_iPosition >= iGetRecordCount()))
        throw CWriteFailed();
    CHookScope clScope(m_clIo, nullptr, false);
    // The types come from the record's own definitions, the column numbers from the order of its
    // fields. A record with fewer columns than the file writes only the first ones. If a cell
    // fails, the cells before it have been handed to shapelib and the position does not move.
    for (int i = 0; i < m_clRecord.iGetFieldCount(); ++i)
        vWriteCell(i, astColumns[static_cast<size_t>(i)], m_clRecord.rclGetField(i));
    if (bAdvance)
        ++m_iPosition;
    // The next rclGetRecord reads the row back from shapelib, so it shows values as stored, for
    // example cut to the column's width.
    m_bLoaded = false;
}

void CDBFFile::vWriteCell(int iField, const SFieldDefinition& rstDefinition, const CFieldValue& rclValue)
{
    const int p = m_iPosition;
    // Null is handled before the type, so it works for a column whose type the switch below
    // rejects.
    if (rclValue.bIsNull()) {
        if (!DBFWriteNULLAttribute(m_hDBF, p, iField))
            throw CWriteFailed();
        return;
    }
    switch (rstDefinition.eType) {
    case eString: {
        const std::string strValue = rclValue.strGet();
        if (!DBFWriteStringAttribute(m_hDBF, p, iField, strValue.c_str()))
            throw CStringAttributeFailed(iField, strValue);
        return;
    }
    case eInteger:
        if (!DBFWriteIntegerAttribute(m_hDBF, p, iField, rclValue.iGet()))
            throw CIntegerAttributeFailed(iField, rclValue.iGet());
        return;
    case eDouble:
        if (!DBFWriteDoubleAttribute(m_hDBF, p, iField, rclValue.dGet()))
            throw CDoubleAttributeFailed(iField, rclValue.dGet());
        return;
    default:
        throw CInvalidType();
    }
}

bool CDBFFile::bClose()
{
    if (m_hDBF != nullptr) {
        CHookScope clScope(m_clIo, nullptr, false);
        DBFClose(m_hDBF);
        // Cleared so that a second call, such as the destructor's after an explicit close, skips
        // the closing and only reports the result again.
        m_hDBF = nullptr;
    }
    return !m_clIo.bFailed();
}

} // namespace SowvanShape
