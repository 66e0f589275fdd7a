// Arbitrary bytes as the names of two folders of a KML export (the first
// byte says where the first name ends): the written document must parse
// back, with each name as the writer's cleaned text. The XML parser turns
// CR LF and a lone CR into LF; nothing else may change.
#include "jobs/KMLMaker.h"
#include "jobs/XmlFileSerializer.h"

#include <kml/dom.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::string strLineEnds(const std::string& strText)
{
    std::string str;
    for (size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] == '\r') {
            str += '\n';
            if (i + 1 < strText.size() && strText[i + 1] == '\n')
                ++i;
        } else {
            str += strText[i];
        }
    }
    return str;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize < 1)
        return 0;
    const std::string strInput(reinterpret_cast<const char*>(pucData + 1), uiSize - 1);
    const size_t uiSplit = pucData[0] % (strInput.size() + 1);
    const std::string astrNames[2] = {strInput.substr(0, uiSplit), strInput.substr(uiSplit)};

    SowvanKML::KMLMaker clMaker;
    for (const std::string& strName : astrNames) {
        clMaker.vOpenFolder(strName);
        clMaker.vCloseFolder();
    }
    std::ostringstream clOut;
    if (!clMaker.bWriteKML(clOut))
        std::abort();

    std::string strErrors;
    const kmldom::ElementPtr clRoot = kmldom::Parse(clOut.str(), &strErrors);
    const kmldom::KmlPtr clKml = kmldom::AsKml(clRoot);
    if (!clKml)
        std::abort();
    const kmldom::DocumentPtr clDocument = kmldom::AsDocument(clKml->get_feature());
    if (!clDocument || clDocument->get_feature_array_size() != 2)
        std::abort();
    for (size_t i = 0; i < 2; ++i) {
        const kmldom::FolderPtr clFolder = kmldom::AsFolder(clDocument->get_feature_array_at(i));
        const std::string strExpected = strLineEnds(SowvanKML::XmlFileSerializer::strCleanText(astrNames[i]));
        if (!clFolder || clFolder->get_name() != strExpected)
            std::abort();
    }
    return 0;
}
