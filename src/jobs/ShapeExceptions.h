// The failures of the shapefile writer and its export, thrown by value and
// caught by reference to the base or a subclass. They carry no message text;
// the few that name a cell carry its column index and value.
#pragma once

#include <string>

namespace SowvanShape {

class CShapeException {
public:
    virtual ~CShapeException() = default;
};

// A layer opened for reading or updating: reading shapes is not implemented.
class CNotImplemented : public CShapeException {};
// A row written or a field added on an attribute file opened read-only.
class CBadMode : public CShapeException {};
// A field added to an attribute file that already holds rows.
class CFileNotEmpty : public CShapeException {};
// shapelib refused a new field.
class CFieldAddFailed : public CShapeException {};
// The current record position lies beyond the file.
class CNoSuchRecord : public CShapeException {};
// A row written while one of its values was never assigned.
class CUninitializedField : public CShapeException {};

class CIntegerAttributeFailed : public CShapeException {
public:
    CIntegerAttributeFailed(int iField, int iValue) : m_iField(iField), m_iValue(iValue) {}
    int m_iField;
    int m_iValue;
};

class CDoubleAttributeFailed : public CShapeException {
public:
    CDoubleAttributeFailed(int iField, double dValue) : m_iField(iField), m_dValue(dValue) {}
    int m_iField;
    double m_dValue;
};

class CStringAttributeFailed : public CShapeException {
public:
    CStringAttributeFailed(int iField, std::string strValue) : m_iField(iField), m_strValue(std::move(strValue)) {}
    int m_iField;
    std::string m_strValue;
};

// A value assigned or read as a type its column does not take, or a logical
// or invalid column in a record.
class CInvalidType : public CShapeException {};
// A NULL cell could not be written, or a layer's files could not be
// finished (a write, flush or close failed, the .prj included).
class CWriteFailed : public CShapeException {};
// A value of type eLogical or eInvalid assigned or read.
class CInternalError : public CShapeException {};
// An existing .dbf could not be opened.
class CCouldNotOpen : public CShapeException {};
// An attribute file created without field definitions.
class CNoFieldDefinitions : public CShapeException {};
// The .shp and .shx, or the .dbf, could not be created (an existing file of
// the name included: nothing is created over it).
class CCouldNotCreate : public CShapeException {};

// -1 and the name when looked up by name; the index and "" by index.
class CNoSuchField : public CShapeException {
public:
    CNoSuchField(int iField, std::string strName) : m_iField(iField), m_strName(std::move(strName)) {}
    int m_iField;
    std::string m_strName;
};

} // namespace SowvanShape
