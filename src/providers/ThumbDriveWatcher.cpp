/*
 * Reports the stick by watching the directory above the mount point, where the mount directory
 * appears and disappears. Each notice triggers a fresh test of the mount path; no earlier state is
 * kept for comparison.
 */
#include "providers/ThumbDriveWatcher.h"

#include "core/BoardPath.h"
#include "core/FileStuff.h"
#include "devices/DebugOutput.h"

#include <cassert>
#include <ostream>

CThumbDriveWatcher::CThumbDriveWatcher(const CTString& clMountPath) : m_clMountPath(clMountPath)
{
    // For "/media/sda1" this is "/media".
    const CTString clParent = FileStuff::clDirName(clMountPath);
    // An empty directory name stays empty: it must not become the board root.
    if (!clParent.empty())
        (void)m_clWatcher.addPath(QString::fromLatin1(BoardPath::strHostPath(clParent).c_str()));
    const bool bOkay = static_cast<bool>(connect(&m_clWatcher, &QFileSystemWatcher::directoryChanged, this,
                                                 &CThumbDriveWatcher::vHandleDirectoryChange));
    assert(bOkay);
    (void)bOkay;
}

CThumbDriveWatcher::~CThumbDriveWatcher() = default;

bool CThumbDriveWatcher::bIsInserted() const
{
    return FileStuff::bIsDirectory(BoardPath::strHostPath(m_clMountPath), true);
}

void CThumbDriveWatcher::vHandleDirectoryChange(const QString&)
{
    // Tested once, so that the console line and both signals agree even if the stick goes
    // meanwhile.
    const bool bPresent = bIsInserted();
    DebugOutput::clConsoleStream() << "$PVLT,Directory changed.  Thumbdrive is "
                                   << (bPresent ? "present." : "removed.") << std::endl;
    if (bPresent)
        emit Inserted();
    else
        emit Removed();
    emit Changed(bPresent);
}
