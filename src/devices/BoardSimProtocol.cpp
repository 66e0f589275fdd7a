#include "devices/BoardSimProtocol.h"

#include "core/BoardPath.h"

namespace BoardSimProtocol {

std::string strControlSocket() { return BoardPath::strRoot() + "/sim/boardsim.ctl"; }

std::string strRecordFile(const std::string& strName) { return BoardPath::strRoot() + "/sim/" + strName; }

} // namespace BoardSimProtocol
