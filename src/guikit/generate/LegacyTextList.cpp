// Build helper: writes the legacy text table as C++ that lupdate reads, one
// QT_TRANSLATE_NOOP3 per row with its context, source text and comment, so
// the translation files list all rows. Run at build time; the output is not
// compiled into any program.
#include <cstdio>
#include <string>

namespace {

struct SRow {
    const char* pcName;
    const char* pcText;
};

constexpr SRow AST_ROWS[] = {
#define ORVANE_RESOURCE_ROW(name, text) {#name, text},
#include "core/ResourceStringRows.inc"
#undef ORVANE_RESOURCE_ROW
};

// The text as a C string literal again.
std::string strLiteral(const char* pcText)
{
    std::string str = "\"";
    for (const char* pc = pcText; *pc != '\0'; ++pc) {
        const unsigned char uc = static_cast<unsigned char>(*pc);
        if (uc == '"' || uc == '\\') {
            str += '\\';
            str += static_cast<char>(uc);
        } else if (uc == '\n') {
            str += "\\n";
        } else if (uc < 0x20 || uc >= 0x7f) {
            char acOctal[8];
            std::snprintf(acOctal, sizeof acOctal, "\\%03o", uc);
            str += acOctal;
        } else {
            str += static_cast<char>(uc);
        }
    }
    return str + "\"";
}

} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (iArgc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", ppcArgv[0]);
        return 2;
    }
    std::FILE* pclOut = std::fopen(ppcArgv[1], "w");
    if (pclOut == nullptr) {
        std::perror(ppcArgv[1]);
        return 1;
    }
    std::fputs("// Generated from core/ResourceStringRows.inc for lupdate; do not edit.\n"
               "#include <QtGlobal>\n\n"
               "static const char* const apcLegacyTexts[][2] = {\n",
               pclOut);
    for (const SRow& st : AST_ROWS)
        std::fprintf(pclOut, "    QT_TRANSLATE_NOOP3(\"QObject\", %s, \"Auto-imported from RC id=%s\"),\n",
                     strLiteral(st.pcText).c_str(), st.pcName);
    std::fputs("};\n", pclOut);
    const bool bOk = std::fclose(pclOut) == 0;
    return bOk ? 0 : 1;
}
