// CThumbDriveWatcher: tells the screens that use the USB stick when it is
// plugged in or pulled out. The system mounts the stick at a fixed directory
// (a board path, "/media/sda1", resolved under the board root off the board);
// the watcher watches that path's parent directory and, on every change of
// its entries, tests whether the mount directory is there. It does not report
// the state at construction: users ask bIsInserted first. Each user holds its
// own watcher. Event-loop thread only.
#pragma once

#include "core/TStringOps.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

class CThumbDriveWatcher : public QObject {
    Q_OBJECT

public:
    // A path without "/" watches nothing (and so reports nothing).
    explicit CThumbDriveWatcher(const CTString& clMountPath);
    ~CThumbDriveWatcher() override;

    // The mount path names a directory, following symbolic links.
    bool bIsInserted() const;

signals:
    void Inserted();
    void Removed();
    void Changed(bool bInserted);

private slots:
    // Every change of the parent: the console line, then Inserted() or
    // Removed(), then Changed(present), whether or not the state changed.
    void vHandleDirectoryChange(const QString& clPath);

private:
    QFileSystemWatcher m_clWatcher; // member, no parent
    CTString m_clMountPath;          // as given (a board path)
};
